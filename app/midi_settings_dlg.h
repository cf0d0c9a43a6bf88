// The "MIDI Drivers" dialog: a sorted drop-down list of the MIDI input devices and one of the
// output devices, drawn from MidiDriversPresenter. Its OK takes the two chosen names as the
// presenter checks them.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QPushButton;

class CMidiSettingsDlg : public QDialog {
 public:
  explicit CMidiSettingsDlg(QWidget* parent = nullptr);

  QComboBox* m_comboMidiOut;
  QComboBox* m_comboMidiIn;
  // The texts of the chosen entries, filled by OK.
  std::string m_strMidiIn;
  std::string m_strMidiOut;

  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }

  // OK: takes the chosen texts and checks their length. A name that is too long is refused with
  // a warning and the dialog stays open.
  void accept() override;

 protected:
  bool OnInitDialog();
  // Into the dialog (saveAndValidate false) there is nothing to do; out of it, the texts of the
  // chosen entries, each within the presenter's limit. False when one is refused.
  bool DoDataExchange(bool saveAndValidate);

 private:
  QPushButton* m_ok;
  QPushButton* m_cancel;
};
