#include "app/document_file_dialog.h"

#include <QFile>
#include <QFileDialog>

#include "app/modal_dialog.h"

bool PromptDocumentFileName(QWidget* owner, FileDialogKind kind, std::string& path) {
  QFileDialog dialog(owner);
  const bool open = kind == FileDialogKind::kOpen;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("All Files (*)"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (RunModal(dialog) != QDialog::Accepted)
    return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty())
    return false;
  path = QFile::encodeName(files.front()).toStdString();
  return true;
}
