#include "files/sampler_memory.h"

#include <cstdio>

double TimesSamplerMemory(int64_t waveBlocks) {
  return static_cast<double>(waveBlocks) / kSamplerMemoryBlocks;
}

std::string MemoryExcessText(int64_t waveBlocks) {
  if (waveBlocks <= int64_t{kSamplerMemoryBlocks})
    return "";
  char text[160];
  std::snprintf(text, sizeof text,
                "%lld KB of samples: %.1f times the sampler's memory (%u KB), more than it can "
                "hold",
                static_cast<long long>(waveBlocks), TimesSamplerMemory(waveBlocks),
                static_cast<unsigned>(kSamplerMemoryBlocks));
  return text;
}
