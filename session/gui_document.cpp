#include "session/gui_document.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/system_file.h"
#include "platform/ui/user_interface.h"

bool OpenDocumentFile(const std::string& path, UserInterface& ui) {
  int error = 0;
  if (std::FILE* file = OpenFileStream(path, "rb")) {
    // A folder opens for reading on some systems, as if it were a file.
    if (StreamIsFolder(file))
      error = EISDIR;
    std::fclose(file);
  } else {
    error = errno ? errno : ENOENT;
  }
  if (error == 0)
    return true;
  ui.ShowMessage(std::string("Failed to open document.\n") + path + ": " + std::strerror(error));
  return false;
}
