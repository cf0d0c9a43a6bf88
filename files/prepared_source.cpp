#include "files/prepared_source.h"

namespace {
SourcePreparer* g_sourcePreparer = nullptr;
}

void InstallSourcePreparer(SourcePreparer* preparer) {
  g_sourcePreparer = preparer;
}

SourcePreparer* CurrentSourcePreparer() {
  return g_sourcePreparer;
}

SourcePreparer::Outcome ReadyWavImage::Prepare(const std::string& path,
                                               std::vector<uint8_t>& wavImage) {
  if (path != m_path || m_image.empty())
    return Outcome::kAsItIs;
  wavImage = std::move(m_image);
  m_image.clear();
  return Outcome::kPrepared;
}
