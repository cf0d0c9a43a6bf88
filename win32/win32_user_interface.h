// The user-interface seam in Win32: message boxes captioned "tamblo", the common file dialogs,
// the yes/no question and the "Dump Progress" window.
#pragma once

#include <windows.h>

#include "platform/ui/user_interface.h"

class Win32UserInterface : public UserInterface {
 public:
  // Boxes and dialogs are owned by `owner` once it is set (the main window).
  void SetOwnerWindow(HWND owner) { m_owner = owner; }

  void ShowMessage(const std::string& text) override;
  // The note on a paragraph of its own under the text.
  void ShowMessageAndNote(const std::string& text, const std::string& note) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool AskYesNo(const std::string& question) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override;

 private:
  HWND m_owner = nullptr;
};

// The text of string `id` of the resources, in UTF-8; empty when there is none.
std::string ResourceString(UINT id);
