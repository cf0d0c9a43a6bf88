// The Send's sampler prompt with the time the dump takes on the wire beside it (as its note):
// the note is read when the prompt is shown, once the file has been chosen and measured. Every
// other message, and everything else, goes to the user interface it stands in front of.
#pragma once

#include <string>

#include "platform/ui/user_interface_in_front.h"

class SendTimeNote : public UserInterfaceInFront {
 public:
  // `note` is read at each Send prompt; empty: none. Neither is owned.
  SendTimeNote(UserInterface& shown, const std::string& note)
      : UserInterfaceInFront(shown), m_note(note) {}

  void Show(const UserMessage& message) override;

 private:
  const std::string& m_note;
};
