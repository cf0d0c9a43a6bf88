// tamblo convert --into DIR FILE…, run as a user runs it: each file converted as a convert of it
// alone would (dump files to WAV files, WAV and audio files to voice dumps), one that fails
// passing the others by, names that clash kept apart, and a summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/simulated_sampler.h"
#include "tests/cli/run_tamblo.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

class TambloConvertInto : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SaveDumpFile(m_work.File("piano.fzv"), MakeVoiceDump(4)));
    ASSERT_TRUE(SaveDumpFile(m_work.File("strings.fzb"), MakeBankDump()));
    for (const char* name : {"flute.wav", "flute.flac"})
      ASSERT_EQ(std::system(("sox -n -r 36000 -c 1 -b 16 " + m_work.File(name) +
                             " synth 0.1 sine 300 2>/dev/null")
                                .c_str()),
                0);
  }
  TambloRun Run(const std::vector<std::string>& args) {
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string());
  }
  // What a convert of the one file writes.
  std::string Alone(const std::vector<std::string>& args, const std::string& out) {
    TambloRun run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string bytes = HexDump(ReadWholeFile(m_work.File(out)));
    std::filesystem::remove(m_work.Path() / out);
    return bytes;
  }

  TempDir m_work;
  TempDir m_config;
};

TEST_F(TambloConvertInto, EachFileAsAloneAndAFailureDoesNotStopTheOthers) {
  const std::string wav = Alone({"convert", "piano.fzv", "alone.wav"}, "alone.wav");
  const std::string voice = Alone({"convert", "flute.wav", "alone.fzv"}, "alone.fzv");
  const std::string resampled =
      Alone({"convert", "--resample", "flute.flac", "alone.fzv"}, "alone.fzv");

  const TambloRun run = Run({"convert", "--resample", "--into", "out", "piano.fzv", "strings.fzb",
                             "flute.wav", "missing.wav", "flute.flac"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "wrote out/piano.wav\nwrote out/flute.fzv\nwrote out/flute-1.fzv\n"
            "Converted 3 of 5 files into out; 2 failed.\n");
  for (const char* line : {"tamblo: \"strings.fzb\" was not converted\n",
                           "tamblo: \"missing.wav\" was not converted\n"})
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("out/piano.wav"))), wav);
  // --resample makes a voice of the WAV file too, as it would alone.
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("out/flute-1.fzv"))), resampled);
  EXPECT_EQ(m_work.List().size(), 5u);  // the inputs and the folder, nothing else beside them

  // Without --resample, and all well: status 0; a file there is replaced only with --force.
  const TambloRun again = Run({"convert", "--into", "out", "flute.wav"});
  EXPECT_EQ(again.status, 1) << again.err;
  const TambloRun forced = Run({"convert", "--force", "--into", "out", "flute.wav"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, "wrote out/flute.fzv\nConverted 1 of 1 files into out.\n");
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("out/flute.fzv"))), voice);
}

TEST_F(TambloConvertInto, WithoutIntoItTakesExactlyInAndOut) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", "piano.fzv"},
        std::vector<std::string>{"convert", "piano.fzv", "a.wav", "b.wav"}}) {
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_FALSE(std::filesystem::exists(m_work.Path() / "a.wav"));
  }
}

}  // namespace
