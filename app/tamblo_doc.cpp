#include "app/tamblo_doc.h"

#include <QFile>
#include <QFileInfo>

#include "app/document_file_dialog.h"
#include "app/recent_file_list.h"
#include "platform/ui/user_interface.h"
#include "session/document_save.h"
#include "session/gui_document.h"

namespace {

QString LocalPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

bool CTambloDoc::OnNewDocument() {
  m_pathName.clear();
  SetTitle("");
  return true;
}

bool CTambloDoc::OnOpenDocument(const std::string& path) {
  // The document has no data: the file must open, and nothing of it is read.
  if (!OpenDocumentFile(path, m_ui))
    return false;
  SetPathName(path);
  return true;
}

bool CTambloDoc::OnSaveDocument(const std::string& path) {
  // Nor is anything of it written: the file is made or emptied, as in every GUI.
  return SaveEmptyDocument(path, m_ui);
}

void CTambloDoc::OnFileSave(QWidget* parent) {
  std::string path;
  if (!PromptDocumentFileName(parent, FileDialogKind::kSave, path))
    return;
  if (OnSaveDocument(path))
    SetPathName(path);
}

void CTambloDoc::SetPathName(const std::string& path) {
  m_pathName = path;
  SetTitle(QFileInfo(LocalPath(path)).fileName().toStdString());
  m_recentFiles.Add(path);
}
