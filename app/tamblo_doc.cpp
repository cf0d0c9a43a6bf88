#include "app/tamblo_doc.h"

#include <QFileInfo>

#include "app/command_ids.h"
#include "app/document_file_dialog.h"
#include "app/tambloapp.h"
#include "platform/ui/user_interface.h"

namespace {

QString LocalPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

void ReportFileError(const char* what, const std::string& path, const QFile& file) {
  theApp.Ui().ShowMessage(std::string(what) + "\n" + path + ": " +
                          file.errorString().toStdString());
}

}  // namespace

bool CTambloDoc::OnNewDocument() {
  m_pathName.clear();
  SetTitle("");
  return true;
}

bool CTambloDoc::OnOpenDocument(const std::string& path) {
  QFile file(LocalPath(path));
  if (!file.open(QIODevice::ReadOnly)) {
    ReportFileError("Failed to open document.", path, file);
    return false;
  }
  DocumentArchive ar(file, false);
  Serialize(ar);
  file.close();
  SetPathName(path);
  return true;
}

bool CTambloDoc::OnSaveDocument(const std::string& path) {
  QFile file(LocalPath(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ReportFileError("Failed to save document.", path, file);
    return false;
  }
  DocumentArchive ar(file, true);
  Serialize(ar);
  if (!file.flush()) {
    ReportFileError("Failed to save document.", path, file);
    return false;
  }
  file.close();
  return true;
}

void CTambloDoc::Serialize(DocumentArchive&) {
  // The document has no data: storing writes no byte and loading reads none.
}

void CTambloDoc::OnFileSave() {
  std::string path;
  if (!PromptDocumentFileName(m_app.MainWindow(), FileDialogKind::kSave, path))
    return;
  if (OnSaveDocument(path))
    SetPathName(path);
}

void CTambloDoc::SetPathName(const std::string& path) {
  m_pathName = path;
  SetTitle(QFileInfo(LocalPath(path)).fileName().toStdString());
  m_app.AddToRecentFileList(path);
}

bool CTambloDoc::OnCmdMsg(int id) {
  static const MessageMapEntry<CTambloDoc> kMessageMap[] = {
      {ID_FILE_SAVE, &CTambloDoc::OnFileSave},
  };
  return DispatchCommand(*this, kMessageMap, id);
}
