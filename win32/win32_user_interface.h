// The user-interface seam in Win32: message boxes captioned "tamblo", the common file dialogs,
// the yes/no question and the "Dump Progress" window.
#pragma once

#include <windows.h>

#include "platform/ui/user_interface.h"

class CancelRequest;

class Win32UserInterface : public UserInterface {
 public:
  // Boxes and dialogs are owned by `owner` once it is set (the main window).
  void SetOwnerWindow(HWND owner) { m_owner = owner; }

  // The progress windows' Cancel asks `cancel` (the application's) to stop; not owned.
  explicit Win32UserInterface(CancelRequest& cancel) : m_cancel(cancel) {}

  // The text, and the note (if any) on a paragraph of its own under it.
  void Show(const UserMessage& message) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool ChooseFolder(std::string& path) override;
  bool AskYesNo(const std::string& question) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override;

 private:
  CancelRequest& m_cancel;
  HWND m_owner = nullptr;
};

// The text of string `id` of the resources, in UTF-8; empty when there is none.
std::string ResourceString(UINT id);
