#include "platform/qt/qsettings_profile.h"

#include <QSettings>
#include <QString>

namespace {

QString Key(const std::string& section, const std::string& entry) {
  return QString::fromStdString(section + "/" + entry);
}

}  // namespace

QSettingsProfile::QSettingsProfile()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("tamblo"), QStringLiteral("tamblo"))) {}

QSettingsProfile::QSettingsProfile(const std::string& iniPath)
    : m_settings(
          std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat)) {}

QSettingsProfile::~QSettingsProfile() = default;

int QSettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                    int defaultValue) {
  const QVariant value = m_settings->value(Key(section, entry));
  if (!value.isValid())
    return defaultValue;
  bool ok = false;
  const qlonglong number = value.toString().trimmed().toLongLong(&ok);
  return ok ? static_cast<int>(number) : defaultValue;
}

bool QSettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                       int value) {
  return WriteProfileString(section, entry, std::to_string(value));
}

std::string QSettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                               const std::string& defaultValue) {
  const QVariant value = m_settings->value(Key(section, entry));
  return value.isValid() ? value.toString().toStdString() : defaultValue;
}

bool QSettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value) {
  m_settings->setValue(Key(section, entry), QString::fromStdString(value));
  // Written through at once: a run that ends abruptly still keeps the choice.
  m_settings->sync();
  return m_settings->status() == QSettings::NoError;
}

std::string QSettingsProfile::FileName() const {
  return m_settings->fileName().toStdString();
}
