#include "platform/qt/qsettings_profile.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>

namespace {

// What stands in the profile's place when it is not a file to read (links followed): reading a
// pipe would wait for its writer, and a device may never end. Empty for a file, a folder (which
// QSettings fails on at once) or nothing.
std::string SpecialKindOf(const QString& path) {
  std::error_code error;
  switch (std::filesystem::status(std::filesystem::path(path.toStdString()), error).type()) {
    case std::filesystem::file_type::fifo:
      return "a named pipe (FIFO)";
    case std::filesystem::file_type::character:
      return "a character device";
    case std::filesystem::file_type::block:
      return "a block device";
    case std::filesystem::file_type::socket:
      return "a socket";
    default:
      return "";
  }
}

QString UserProfilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/tamblo/tamblo.ini");
}

QString Key(const std::string& section, const std::string& entry) {
  return QString::fromStdString(section + "/" + entry);
}

}  // namespace

// QSettings reads its file as it is made: one that is not a file to read is left alone, and the
// profile then holds nothing and keeps nothing.
QSettingsProfile::QSettingsProfile() : m_path(UserProfilePath().toStdString()) {
  m_special = SpecialKindOf(QString::fromStdString(m_path));
  if (m_special.empty())
    m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("tamblo"), QStringLiteral("tamblo"));
}

QSettingsProfile::QSettingsProfile(const std::string& iniPath) : m_path(iniPath) {
  m_special = SpecialKindOf(QString::fromStdString(m_path));
  if (m_special.empty())
    m_settings = std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat);
}

QSettingsProfile::~QSettingsProfile() = default;

int QSettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                    int defaultValue) {
  if (!m_settings)
    return defaultValue;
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
  if (!m_settings)
    return defaultValue;
  const QVariant value = m_settings->value(Key(section, entry));
  return value.isValid() ? value.toString().toStdString() : defaultValue;
}

bool QSettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value) {
  if (!m_settings) {
    m_writeFailed = true;
    return false;
  }
  m_settings->setValue(Key(section, entry), QString::fromStdString(value));
  // Written through at once: a run that ends abruptly still keeps the choice.
  m_settings->sync();
  m_writeFailed = m_settings->status() != QSettings::NoError;
  return !m_writeFailed;
}

std::string QSettingsProfile::Problem() {
  if (!m_settings)
    return "cannot read " + m_path + ": it is " + m_special +
           ", not a regular file (it is left as it is)";
  const QString file = m_settings->fileName();
  const std::string where = file.toStdString();
  switch (m_settings->status()) {
    case QSettings::NoError:
      return "";
    case QSettings::FormatError:
      // QSettings writes nothing over a file it could not parse.
      return "cannot parse " + where + ": it is not an INI file (it is left as it is)";
    case QSettings::AccessError:
      break;
  }
  // QSettings says no more than "access": the reason is asked of the system again.
  const QFileInfo info(file);
  if (info.isDir())
    return "cannot read " + where + ": it is a folder";
  if (info.exists()) {
    QFile readable(file);
    if (!readable.open(QIODevice::ReadOnly))
      return "cannot read " + where + ": " + readable.errorString().toStdString();
  }
  if (!m_writeFailed)
    return "cannot read " + where;
  // A new version is written beside it and renamed over it: the folder must take a new file.
  const QString folder = info.absolutePath();
  if (!QDir().mkpath(folder))
    return "cannot write " + where + ": the folder " + folder.toStdString() + " cannot be made";
  QTemporaryFile probe(folder + QStringLiteral("/.tamblo-probe-XXXXXX"));
  if (!probe.open())
    return "cannot write " + where + ": " + probe.errorString().toStdString();
  return "cannot write " + where;
}

std::string QSettingsProfile::FileName() const {
  return m_settings ? m_settings->fileName().toStdString() : m_path;
}
