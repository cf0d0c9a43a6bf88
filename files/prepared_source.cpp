#include "files/prepared_source.h"

SourcePreparer::Outcome ReadyWav::Prepare(const std::string& path,
                                          std::shared_ptr<PreparedWav>& wav) {
  if (path != m_path || !m_wav)
    return Outcome::kAsItIs;
  wav = m_wav;
  return Outcome::kPrepared;
}
