// The document's own Save (Ctrl+S), not the transfer's: the save form of the file dialog over
// every file, asking before it replaces one, and then the chosen file made or emptied.
#pragma once

#include <windows.h>

#include <string>

class UserInterface;

// True with the chosen path; false when the user cancelled.
bool PromptDocumentSaveName(HWND owner, std::string& path);

// Save: the file is always asked for, so that a file opened before is never emptied without the
// user choosing it and confirming its replacement. A failure is said through `ui`.
void SaveDocumentAs(HWND owner, UserInterface& ui);
