// A file already chosen for the next Send (a file dropped on a window): the open form of the file
// dialog is then not shown and answers that file. Everything else goes to the user interface it
// stands in front of.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/user_interface_in_front.h"

class PresetFileChoice : public UserInterfaceInFront {
 public:
  PresetFileChoice(UserInterface& shown, std::string path)
      : UserInterfaceInFront(shown), m_path(std::move(path)) {}

  // The first open form answers the preset file; any later one is shown.
  bool ChooseFile(FileDialogKind kind, std::string& path) override;

 private:
  std::optional<std::string> m_path;
};
