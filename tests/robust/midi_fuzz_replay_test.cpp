// The protocol fuzz target's seeds and kept findings, fed to the target itself: it aborts, with
// the rule that was broken on stderr, when the receiving side misbehaves.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/robust/fuzz_inputs.h"
#include "tests/support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(MidiFuzzReplay, EverySeedAndKeptFindingIsReceivedWithinTheRules) {
  const std::vector<std::string> inputs = FuzzInputsOf("midi_receive");
  EXPECT_FALSE(inputs.empty()) << "no seeds for midi_receive";
  for (const std::string& path : inputs) {
    // Said first, so that an abort names the input that caused it.
    std::fprintf(stderr, "replaying %s\n", path.c_str());
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << path;
  }
}

}  // namespace
