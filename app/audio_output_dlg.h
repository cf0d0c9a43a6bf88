// The "Audio Output" dialog: the output device that Play and Listen use, from a drop-down list of
// the system's devices (its default first). What it lists and what OK stores are the application
// layer's (session/gui_playback.h).
#pragma once

#include <QDialog>

#include "session/gui_playback.h"

class QComboBox;
class QLabel;

class CAudioOutputDlg : public QDialog {
 public:
  CAudioOutputDlg(const AudioOutputChoices& choices, QWidget* parent = nullptr);
  // The entry chosen when OK was pressed.
  size_t Chosen() const;
  QComboBox* Combo() const { return m_combo; }

 private:
  QComboBox* m_combo;
  QLabel* m_note;
};
