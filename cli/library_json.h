// The library's entries as JSON: one array of objects with the field names the manual page
// lists. A path that is not UTF-8 comes as text with U+FFFD for its odd bytes and, beside it,
// "path_hex" with every byte, so that a script can get the file back.
#pragma once

#include <string>
#include <vector>

#include "library/library_entry.h"

std::string LibraryJson(const std::vector<LibraryEntry>& entries);
// "2027-01-02T10:31:05Z"
std::string UtcTimeText(int64_t secondsSince1970);
// Whether the bytes are UTF-8 as a JSON text may hold them.
bool IsUtf8(const std::string& bytes);
