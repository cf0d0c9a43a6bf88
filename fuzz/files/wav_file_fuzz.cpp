// WAV files, read as a Send reads them: the chunk walk, the made-up parameter block and the wave
// blocks.
#include <cstdio>
#include <cstdlib>

#include "fuzz/files/file_source_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = ReadThroughFileEndpoint(data, size, "wav");
  if (!fault.empty()) {
    std::fprintf(stderr, "wav file: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
