/*
 * Prefers the message's own note and looks one up only for MIDI errors that lack it.
 */
#include "session/message_note.h"

#include "platform/ui/user_interface.h"
#include "settings/device_notes.h"

std::string NoteUnderMessage(const UserMessage& message) {
  if (message.note.empty() && message.kind == MessageKind::kMidiError)
    return DeviceErrorNote(message.midiCode, kDialogDeviceWords);
  return message.note;
}
