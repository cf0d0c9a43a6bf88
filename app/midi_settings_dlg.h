// The "MIDI Drivers" dialog: a sorted drop-down list of the MIDI input devices and one of the
// output devices. Its OK hands the two chosen names to ApplyMidiSettings.
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QPushButton;

class CMidiSettingsDlg : public QDialog {
 public:
  explicit CMidiSettingsDlg(QWidget* parent = nullptr);

  // The longest name the dialog accepts.
  static constexpr int kMaxNameChars = 25;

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
  // chosen entries, each at most kMaxNameChars characters. False when one is refused.
  bool DoDataExchange(bool saveAndValidate);

 private:
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

// Adds `text` to `combo` where a list sorted without regard to case puts it (after any equal
// entries), and returns its position.
int AddStringSorted(QComboBox& combo, const QString& text);
// Selects the entry equal to `text`, else the first entry in display order that begins with it
// without regard to case; with neither, the selection stays as it was. The position, or -1.
int SelectString(QComboBox& combo, const QString& text);
