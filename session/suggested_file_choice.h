// A file offered to the next Send (the file the user opened last): the open form of the file
// dialog starts with that file chosen, so that Enter sends it; the user may still choose another
// or cancel. Everything else goes to the user interface it stands in front of.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/user_interface_in_front.h"

class SuggestedFileChoice : public UserInterfaceInFront {
 public:
  SuggestedFileChoice(UserInterface& shown, std::string path)
      : UserInterfaceInFront(shown), m_path(std::move(path)) {}

  // The first open form starts at the suggested file; any later one as the shown interface does.
  bool ChooseFile(FileDialogKind kind, std::string& path) override;

 private:
  std::optional<std::string> m_path;
};
