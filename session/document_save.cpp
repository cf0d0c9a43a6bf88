#include "session/document_save.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/files/system_file.h"
#include "platform/ui/user_interface.h"

namespace {

void Refuse(UserInterface& ui, const std::string& path, const std::string& reason) {
  ui.Show(UserMessage(MessageKind::kFileProblem, kSaveDocumentFailedText, path + ": " + reason));
}

// Only a plain file, or none, is emptied: opening a pipe for writing would wait for a reader
// that never comes, and a link is followed only to a plain file, the one the user was asked
// about replacing.
bool IsPlainOrNothing(const std::string& path, int& error) {
  uint64_t size = 0;
  int64_t time = 0;
  switch (NodeKindAt(path)) {
    case NodeKind::kNothing:
    case NodeKind::kRegularFile:
      return true;
    case NodeKind::kLink:
      if (PlainFileSizeAndTime(path, size, time))
        return true;
      error = IsFolder(path) ? EISDIR : EINVAL;
      return false;
    case NodeKind::kFolder:
      error = EISDIR;
      return false;
    default:
      error = EINVAL;
      return false;
  }
}

}  // namespace

bool SaveEmptyDocument(const std::string& path, UserInterface& ui) {
  int error = 0;
  if (!IsPlainOrNothing(path, error)) {
    Refuse(ui, path, error == EISDIR ? std::strerror(error) : "not a plain file");
    return false;
  }
  errno = 0;
  std::FILE* file = OpenFileStream(path, "wb");
  if (!file) {
    Refuse(ui, path, std::strerror(errno ? errno : EIO));
    return false;
  }
  errno = 0;
  if (std::fclose(file) != 0) {
    Refuse(ui, path, std::strerror(errno ? errno : EIO));
    return false;
  }
  return true;
}
