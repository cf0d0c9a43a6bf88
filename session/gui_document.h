// The GUIs' document holds nothing: opening a file as the document reads none of it, but the file
// must open. Worked out once, so that either GUI refuses the same files with the same words.
#pragma once

#include <string>

class UserInterface;

// Opens `path` for reading and reads nothing. False, with "Failed to open document." and the
// reason through `ui`, when it cannot be opened (a folder cannot).
bool OpenDocumentFile(const std::string& path, UserInterface& ui);
