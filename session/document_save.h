// The document's Save in every GUI: the document holds nothing, so the file the user chose is
// made, or emptied, and nothing is written into it.
#pragma once

#include <string>

class UserInterface;

inline constexpr const char* kSaveDocumentFailedText = "Failed to save document.";

// True once `path` is a file of zero bytes. False, with the file and the reason said through
// `ui`, when it cannot be made or emptied; something that is not a plain file (a folder, a
// pipe, a device, a link leading to none of these or to nothing) is left as it was.
bool SaveEmptyDocument(const std::string& path, UserInterface& ui);
