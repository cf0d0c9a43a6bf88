#include "files/prepared_source.h"

SourcePreparer::Outcome ReadyWavImage::Prepare(const std::string& path,
                                               std::vector<uint8_t>& wavImage) {
  if (path != m_path || m_image.empty())
    return Outcome::kAsItIs;
  wavImage = std::move(m_image);
  m_image.clear();
  return Outcome::kPrepared;
}
