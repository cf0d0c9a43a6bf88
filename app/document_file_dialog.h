// The file dialog of the document's own Open and Save commands (not the transfer's): every file
// shown, the open form for an existing file, the save form asking before replacing one.
#pragma once

#include <string>

#include "platform/ui/user_interface.h"

class QWidget;

// True with the chosen path; false when the user cancelled.
bool PromptDocumentFileName(QWidget* owner, FileDialogKind kind, std::string& path);
