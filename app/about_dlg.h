// The About box: the icon, "tamblo Version 0.3", two lines of our own and OK (also Enter, Esc).
#pragma once

#include <QDialog>

class QPushButton;

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
  QPushButton* OkButton() const { return m_ok; }

 private:
  QPushButton* m_ok;
};
