// Dump-file headers of either style, parsed from memory.
#include <cstdio>
#include <cstdlib>

#include "fuzz/files/parser_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = CheckDumpFileParse(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "dump file: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
