#include "app/qt_user_interface.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "app/command_ids.h"
#include "app/dump_progress_window.h"
#include "app/modal_dialog.h"
#include "app/string_table.h"

namespace {

QString AppTitle() {
  return QString::fromStdString(LoadResString(AFX_IDS_APP_TITLE));
}

}  // namespace

QStringList FileDialogNameFilters() {
  QStringList filters;
  for (const FileDialogFilter& filter : kFileDialogFilters)
    filters << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.name),
                                             QString::fromUtf8(filter.pattern));
  return filters;
}

void QtUserInterface::ShowMessage(const std::string& text) {
  QMessageBox box(m_owner);
  box.setWindowTitle(AppTitle());
  // Shown as it stands: never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  RunModal(box);
}

bool QtUserInterface::ChooseFile(FileDialogKind kind, std::string& path) {
  QFileDialog dialog(m_owner);
  dialog.setAcceptMode(kind == FileDialogKind::kOpen ? QFileDialog::AcceptOpen
                                                     : QFileDialog::AcceptSave);
  // Any name may be typed, as in the save form; the file endpoint reports one it cannot open.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(FileDialogNameFilters());
  // No default extension, no initial name; an existing file is replaced only after a question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (RunModal(dialog) != QDialog::Accepted)
    return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty())
    return false;
  path = QFile::encodeName(files.front()).toStdString();
  return true;
}

bool QtUserInterface::AskYesNo(const std::string& question) {
  QMessageBox box(m_owner);
  box.setWindowTitle(AppTitle());
  box.setIcon(QMessageBox::Question);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(question));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  return RunModal(box) == QMessageBox::Yes;
}

std::unique_ptr<ProgressWindow> QtUserInterface::CreateProgressWindow() {
  return std::make_unique<QtProgressWindow>();
}
