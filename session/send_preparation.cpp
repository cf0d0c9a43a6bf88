#include "session/send_preparation.h"

SourcePreparer::Outcome SendPreparation::VoiceReader::Prepare(const std::string& path,
                                                              std::vector<uint8_t>& wavImage) {
  m_made.reset();
  const Outcome outcome = m_inner.Prepare(path, wavImage);
  if (outcome != Outcome::kPrepared)
    return outcome;
  // Read from a copy, as the Send will read the image: the reader takes what it is handed.
  ReadyWavImage copy(path, wavImage);
  FileSummary voice;
  std::string error;
  if (ReadFileSummary(path, voice, error, &copy))
    m_made = std::move(voice);
  return outcome;
}
