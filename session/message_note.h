// The line a GUI's message box shows under a message's text: what the program knows beyond the
// text (which file and why, how long a Send takes, what to do about a device error). The command
// line prints the same line after the text.
#pragma once

#include <string>

struct UserMessage;

// The message's own note; for a MIDI error without one, what the device lists say of it (the
// device asked for and those there are, or that there is none) in the GUI's words; empty when
// there is nothing more to say.
std::string NoteUnderMessage(const UserMessage& message);
