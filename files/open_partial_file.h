// Opening the partial file a received dump or a converted voice is written into, and what to tell
// the user when it cannot be opened or is not under the first name: the one way every writer
// opens one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/partial_file.h"

class UserInterface;

struct PartialFileOpening {
  std::unique_ptr<PartialFile> file;  // null when it could not be opened
  // Why not, as a note ("another transfer is writing \"NAME.partial\"", the system's reason).
  std::string problem;
  // Another transfer holds the file: the note alone says so, without the file error message.
  bool busy = false;
  // One line for each name passed over on the way to the file's Path(), saying why; none when
  // none was.
  std::vector<std::string> passedOverNotes;
};

// What goes into the partial file, as the passed-over notes say it.
enum class PartialFileUse {
  kReceiving,  // a dump that arrives (and a convert, which runs the same way)
  kWriting,    // a file the program makes of its own (a picture)
};

PartialFileOpening OpenPartialFile(const std::string& finalPath, PartialFileUse use);

// Writes to the partial file (none: nothing was opened); a failure is said through `ui` as a file
// problem with the reason, and ends the transfer at once.
[[nodiscard]] bool WriteToPartialFile(UserInterface& ui, PartialFile* partial, const uint8_t* data,
                                      size_t size);
