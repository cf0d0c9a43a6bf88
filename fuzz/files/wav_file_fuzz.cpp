// WAV headers, parsed from memory: the chunk walk, the format and the counts of the voice.
#include <cstdio>
#include <cstdlib>

#include "fuzz/files/parser_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = CheckWavParse(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "wav file: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
