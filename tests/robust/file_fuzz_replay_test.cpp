// The file fuzz targets' seeds and kept findings, parsed again as the fuzzers parse them, and read
// through the file endpoint as a Send reads them.
#include <gtest/gtest.h>

#include "fuzz/files/file_source_harness.h"
#include "fuzz/files/parser_checks.h"
#include "tests/robust/fuzz_inputs.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

struct FileTarget {
  const char* name;
  const char* extension;
  std::string (*check)(const uint8_t* data, size_t size);
};

TEST(FileFuzzReplay, EverySeedAndKeptFindingKeepsTheRules) {
  for (const FileTarget& target : {FileTarget{"dump_file", "fzv", &CheckDumpFileParse},
                                   FileTarget{"wav_file", "wav", &CheckWavParse}}) {
    const std::vector<std::string> inputs = FuzzInputsOf(target.name);
    EXPECT_FALSE(inputs.empty()) << "no seeds for " << target.name;
    for (const std::string& path : inputs) {
      SCOPED_TRACE(path);
      const std::vector<uint8_t> bytes = ReadWholeFile(path);
      const size_t shown = std::min<size_t>(bytes.size(), 64);
      EXPECT_EQ(target.check(bytes.data(), bytes.size()), "") << "first bytes:\n"
                                                              << HexDump(bytes.data(), shown);
      EXPECT_EQ(ReadThroughFileEndpoint(bytes.data(), bytes.size(), target.extension), "")
          << "first bytes:\n"
          << HexDump(bytes.data(), shown);
    }
  }
}

}  // namespace
