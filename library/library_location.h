// Where the catalogue lives by default, and the one form every catalogued path takes.
#pragma once

#include <string>

// $XDG_DATA_HOME/tamblo/library.sqlite (~/.local/share when it is not set) on Linux,
// %LOCALAPPDATA%\tamblo\library.sqlite on Windows. Empty when neither place can be told.
std::string DefaultLibraryPath();

// The absolute, lexically normal form of a path as a user gave it (no link is followed): the
// catalogue's key for a file.
std::string LibraryPathOf(const std::string& given);
