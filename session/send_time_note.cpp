#include "session/send_time_note.h"

void SendTimeNote::Show(const UserMessage& message) {
  if (message.kind != MessageKind::kSendPrompt || m_note.empty() || !message.note.empty()) {
    m_shown.Show(message);
    return;
  }
  UserMessage noted = message;
  noted.note = m_note;
  m_shown.Show(noted);
}
