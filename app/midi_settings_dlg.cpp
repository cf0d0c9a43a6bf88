#include "app/midi_settings_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/app_title.h"
#include "app/dialog_units.h"
#include "app/modal_dialog.h"
#include "session/midi_drivers_presenter.h"

namespace {

constexpr int kIdcMidiIn = 1001;
constexpr int kIdcMidiOut = 1002;

// Adds `text` where a list sorted without regard to case puts it (after any equal entries).
void AddStringSorted(QComboBox& combo, const QString& text) {
  int position = 0;
  while (position < combo.count() &&
         QString::compare(combo.itemText(position), text, Qt::CaseInsensitive) <= 0)
    ++position;
  combo.insertItem(position, text);
}

void FillList(QComboBox& combo, const MidiDriverList& list) {
  combo.clear();
  for (const std::string& name : list.entries)
    AddStringSorted(combo, QString::fromStdString(name));
  std::vector<std::string> displayed;
  for (int i = 0; i < combo.count(); ++i)
    displayed.push_back(combo.itemText(i).toStdString());
  combo.setCurrentIndex(SelectedPosition(displayed, list.selected));
}

// The text of the chosen entry; the empty text when none is chosen.
std::string ChosenText(const QComboBox& combo) {
  return combo.currentIndex() < 0 ? std::string() : combo.currentText().toStdString();
}

// The usual warning for a name that is too long; the list it came from takes the focus.
void WarnRefused(QDialog& dialog, QComboBox& combo) {
  QMessageBox box(&dialog);
  box.setWindowTitle(QString::fromUtf8(kAppTitle));
  box.setIcon(QMessageBox::Warning);
  box.setText(QString::fromStdString(MidiDriversPresenter::RefusalText()));
  box.setStandardButtons(QMessageBox::Ok);
  RunModal(box);
  combo.setFocus();
}

}  // namespace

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
  const MidiDriversPresenter presenter;
  FillList(*m_comboMidiIn, presenter.InputList());
  FillList(*m_comboMidiOut, presenter.OutputList());
  // The first tab stop, OK, has the focus, so Enter means OK.
  m_ok->setFocus();
  return true;
}

bool CMidiSettingsDlg::DoDataExchange(bool saveAndValidate) {
  if (!saveAndValidate)
    return true;
  switch (MidiDriversPresenter::Exchange(ChosenText(*m_comboMidiIn), ChosenText(*m_comboMidiOut),
                                         m_strMidiIn, m_strMidiOut)) {
    case MidiDriversPresenter::Refusal::kNone:
      return true;
    case MidiDriversPresenter::Refusal::kInput:
      WarnRefused(*this, *m_comboMidiIn);
      return false;
    case MidiDriversPresenter::Refusal::kOutput:
      WarnRefused(*this, *m_comboMidiOut);
      return false;
  }
  return false;
}

void CMidiSettingsDlg::accept() {
  if (!DoDataExchange(true))
    return;
  QDialog::accept();
}
