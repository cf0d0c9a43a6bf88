// The file fuzz targets' seeds and kept findings, read again as the fuzzers read them.
#include <gtest/gtest.h>

#include "fuzz/files/file_source_harness.h"
#include "tests/robust/fuzz_inputs.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

struct FileTarget {
  const char* name;
  const char* extension;
};

TEST(FileFuzzReplay, EverySeedAndKeptFindingKeepsTheRules) {
  for (const FileTarget& target : {FileTarget{"dump_file", "fzv"}, FileTarget{"wav_file", "wav"}}) {
    const std::vector<std::string> inputs = FuzzInputsOf(target.name);
    EXPECT_FALSE(inputs.empty()) << "no seeds for " << target.name;
    for (const std::string& path : inputs) {
      SCOPED_TRACE(path);
      const std::vector<uint8_t> bytes = ReadWholeFile(path);
      const size_t shown = std::min<size_t>(bytes.size(), 64);
      EXPECT_EQ(ReadThroughFileEndpoint(bytes.data(), bytes.size(), target.extension), "")
          << "first bytes:\n"
          << HexDump(bytes.data(), shown);
    }
  }
}

}  // namespace
