/*
 * Adds the note to a copy, since the message comes in const; a note the message already carries is
 * kept.
 */
#include "session/send_time_note.h"

void SendTimeNote::Show(const UserMessage& message) {
  if (message.kind != MessageKind::kSendPrompt || m_note.empty() || !message.note.empty()) {
    Shown().Show(message);
    return;
  }
  UserMessage noted = message;
  noted.note = m_note;
  Shown().Show(noted);
}
