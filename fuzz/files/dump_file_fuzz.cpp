// Dump files of either style, read as a Send reads them.
#include <cstdio>
#include <cstdlib>

#include "fuzz/files/file_source_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = ReadThroughFileEndpoint(data, size, "fzv");
  if (!fault.empty()) {
    std::fprintf(stderr, "dump file: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
