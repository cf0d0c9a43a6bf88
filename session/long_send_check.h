// A Send that would take longer than ten minutes on the wire is confirmed first: the question
// says how many blocks, how many kilobytes and how long, before the sampler is asked for
// anything. It stands in front of the preparer that decides what is read (the audio question),
// and measures what that comes to as the Send will read it: the file, or the voice made of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/file_summary.h"
#include "files/prepared_source.h"

class UserInterface;

class LongSendCheck : public SourcePreparer {
 public:
  // Asks through `ui`; neither is owned.
  LongSendCheck(SourcePreparer& inner, UserInterface& ui) : m_inner(inner), m_ui(ui) {}
  Outcome Prepare(const std::string& path, std::shared_ptr<PreparedWav>& wav) override;
  // What the file chosen takes on the wire ("74 blocks, 74 KB, 0:00:55 at the MIDI wire's
  // speed"); empty until a file has been measured.
  const std::string& WireNote() const { return m_wireNote; }
  // The voice made of the file chosen, as the Send reads it; null when the file goes as it is.
  const FileSummary* MadeVoice() const { return m_madeVoice ? &*m_madeVoice : nullptr; }

 private:
  SourcePreparer& m_inner;
  UserInterface& m_ui;
  std::string m_wireNote;
  std::optional<FileSummary> m_madeVoice;
};
