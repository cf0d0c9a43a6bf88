#include "app/midi_settings_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/app_title.h"
#include "app/dialog_units.h"
#include "app/modal_dialog.h"
#include "settings/device_selection.h"

namespace {

constexpr int kIdcMidiIn = 1001;
constexpr int kIdcMidiOut = 1002;
constexpr const char* kNoMidiDriver = "No MIDI Driver";

void FillList(QComboBox& combo, const std::vector<std::string>& names, int16_t index) {
  combo.clear();
  if (names.empty()) {
    AddStringSorted(combo, QString::fromUtf8(kNoMidiDriver));
    combo.setCurrentIndex(0);
    return;
  }
  for (const std::string& name : names)
    AddStringSorted(combo, QString::fromStdString(name));
  // An index outside the list preselects nothing.
  combo.setCurrentIndex(-1);
  if (const std::string* chosen = DeviceNameAt(names, index))
    SelectString(combo, QString::fromStdString(*chosen));
}

// The text of the chosen entry; the empty text when none is chosen.
std::string ChosenText(const QComboBox& combo) {
  return combo.currentIndex() < 0 ? std::string() : combo.currentText().toStdString();
}

// Refuses a text longer than `maxChars` characters with the usual warning naming the limit.
bool ValidateMaxChars(QDialog& dialog, QComboBox& combo, const std::string& text, int maxChars) {
  if (QString::fromStdString(text).toUcs4().size() <= maxChars)
    return true;
  QMessageBox box(&dialog);
  box.setWindowTitle(QString::fromUtf8(kAppTitle));
  box.setIcon(QMessageBox::Warning);
  box.setText(QStringLiteral("Please enter no more than %1 characters.").arg(maxChars));
  box.setStandardButtons(QMessageBox::Ok);
  RunModal(box);
  combo.setFocus();
  return false;
}

}  // namespace

int AddStringSorted(QComboBox& combo, const QString& text) {
  int position = 0;
  while (position < combo.count() &&
         QString::compare(combo.itemText(position), text, Qt::CaseInsensitive) <= 0)
    ++position;
  combo.insertItem(position, text);
  return position;
}

int SelectString(QComboBox& combo, const QString& text) {
  // An exact match first, so that names told apart only by case keep their own entry and an OK
  // without changes keeps the chosen device.
  int found = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found < 0) {
    for (int i = 0; i < combo.count(); ++i) {
      if (combo.itemText(i).startsWith(text, Qt::CaseInsensitive)) {
        found = i;
        break;
      }
    }
  }
  if (found >= 0)
    combo.setCurrentIndex(found);
  return found;
}

CMidiSettingsDlg::CMidiSettingsDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_comboMidiOut(nullptr),
      m_comboMidiIn(nullptr),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("IDD_MIDI_DRIVERS"));
  setWindowTitle(QStringLiteral("MIDI Drivers"));
  const DialogBaseUnits units = BaseUnitsOf(font());
  setFixedSize(DialogSize(186, 95, units));

  // In the order of the layout, which is also the tab order.
  m_ok->setObjectName(QStringLiteral("IDOK"));
  m_ok->setGeometry(DialogRect(65, 66, 50, 14, units));
  m_ok->setDefault(true);
  m_cancel->setObjectName(QStringLiteral("IDCANCEL"));
  m_cancel->setGeometry(DialogRect(121, 66, 50, 14, units));
  m_comboMidiIn = new QComboBox(this);
  m_comboMidiIn->setObjectName(QStringLiteral("IDC_MIDI_IN"));
  m_comboMidiIn->setProperty("controlId", kIdcMidiIn);
  m_comboMidiIn->setEditable(false);
  auto* inLabel = new QLabel(QStringLiteral("Midi in device"), this);
  inLabel->setGeometry(DialogRect(13, 18, 57, 15, units));
  inLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* outLabel = new QLabel(QStringLiteral("Midi out device"), this);
  outLabel->setGeometry(DialogRect(14, 47, 57, 15, units));
  outLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_comboMidiOut = new QComboBox(this);
  m_comboMidiOut->setObjectName(QStringLiteral("IDC_MIDI_OUT"));
  m_comboMidiOut->setProperty("controlId", kIdcMidiOut);
  m_comboMidiOut->setEditable(false);
  // The heights given include the dropped-down list; closed, a list is as tall as it needs.
  for (auto [combo, y] : {std::pair{m_comboMidiIn, 15}, std::pair{m_comboMidiOut, 42}}) {
    const QRect rect = DialogRect(71, y, 96, 12, units);
    combo->setGeometry(rect.x(), rect.y(), rect.width(), combo->sizeHint().height());
    combo->setMaxVisibleItems(8);
  }
  setTabOrder(m_ok, m_cancel);
  setTabOrder(m_cancel, m_comboMidiIn);
  setTabOrder(m_comboMidiIn, m_comboMidiOut);

  connect(m_ok, &QPushButton::clicked, this, &CMidiSettingsDlg::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CMidiSettingsDlg::reject);
  OnInitDialog();
}

bool CMidiSettingsDlg::OnInitDialog() {
  DoDataExchange(false);
  FillList(*m_comboMidiIn, g_midiInNames, g_nMidiInDev);
  FillList(*m_comboMidiOut, g_midiOutNames, g_nMidiOutDev);
  // The first tab stop, OK, has the focus, so Enter means OK.
  m_ok->setFocus();
  return true;
}

bool CMidiSettingsDlg::DoDataExchange(bool saveAndValidate) {
  if (!saveAndValidate)
    return true;
  m_strMidiIn = ChosenText(*m_comboMidiIn);
  if (!ValidateMaxChars(*this, *m_comboMidiIn, m_strMidiIn, kMaxNameChars))
    return false;
  m_strMidiOut = ChosenText(*m_comboMidiOut);
  return ValidateMaxChars(*this, *m_comboMidiOut, m_strMidiOut, kMaxNameChars);
}

void CMidiSettingsDlg::accept() {
  if (!DoDataExchange(true))
    return;
  QDialog::accept();
}
