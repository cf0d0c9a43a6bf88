// The file a command makes of its own (convert's OUT, info --picture's): asked about when it is
// already there (replaced only when confirmed or with --force), then opened as its partial file,
// with a line for each partial name passed over on the way.
#pragma once

#include <memory>
#include <string>

#include "files/open_partial_file.h"

class PartialFile;

// Null once the reason has been printed (nothing was written then). `path` is where the file goes
// when it is put in place.
std::unique_ptr<PartialFile> OpenOutputFile(const std::string& out, bool force, PartialFileUse use,
                                            std::string& path);

// A folder the command writes into: made (with the folders above it) when it is not there yet,
// and said so. False once the reason has been printed: something else is there, or it cannot be
// made.
[[nodiscard]] bool MakeFolderForOutput(const std::string& folder);
