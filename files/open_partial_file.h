// Opening the partial file a received dump or a converted voice is written into, and what to tell
// the user when it cannot be opened or is not under the first name: the one way every writer
// opens one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/partial_file.h"

struct PartialFileOpening {
  std::unique_ptr<PartialFile> file;  // null when it could not be opened
  // Why not, as a note ("another transfer is writing \"NAME.partial\"", the system's reason).
  std::string problem;
  // Another transfer holds the file: the note alone says so, without the file error message.
  bool busy = false;
  // When a name was passed over because something other than a plain file is there.
  std::string passedOverNote;
};

// `doing` says what goes into the file in the passed-over note: "receiving" for a dump that
// arrives, "writing" for a file the program makes.
PartialFileOpening OpenPartialFile(const std::string& finalPath, const char* doing);

// Writes to the partial file (none: nothing was opened); a failure is said with the reason, and
// ends the transfer at once.
bool WriteToPartialFile(PartialFile* partial, const uint8_t* data, size_t size);
