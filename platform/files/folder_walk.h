// Every plain file below a folder, with its size and time as the listing gives them: one system
// call a file at most, relative to its folder (POSIX), or none beyond the listing (Windows), so
// that a scan of a collection that has not changed costs little more than the listing itself.
// Links are not followed; what cannot be listed is told and left out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct WalkedFile {
  std::string path;  // the folder given, then the names below it
  uint64_t size = 0;
  int64_t mtimeNs = 0;  // nanoseconds since 1970
};

// `file` for each plain file; `problem` (a path, the system's error number) for each folder that
// could not be read. False when `folder` itself could not be.
[[nodiscard]] bool WalkFolder(const std::string& folder,
                              const std::function<void(const WalkedFile&)>& file,
                              const std::function<void(const std::string&, int)>& problem);
