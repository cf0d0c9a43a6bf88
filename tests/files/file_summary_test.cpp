// What the view and tamblo info --picture learn of a file: read as a Send reads it, quietly.
#include <gtest/gtest.h>

#include "files/file_summary.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileSummary, AWavFileIsAVoiceWithItsSamplesNameAndRate) {
  TempDir dir;
  const std::string path = dir.File("piano.wav");
  WriteWholeFile(path, Mono16(18000, 900));
  ScriptedUserInterface ui;
  FileSummary summary;
  std::string error;
  ASSERT_TRUE(ReadFileSummary(path, summary, error)) << error;
  EXPECT_TRUE(summary.wav);
  EXPECT_TRUE(summary.voice);
  EXPECT_EQ(summary.header.dataType, kDataTypeVoice);
  EXPECT_EQ(summary.voiceName, "piano");
  EXPECT_EQ(summary.sampleRate, 18000);
  EXPECT_EQ(summary.frames, 900u);
  EXPECT_DOUBLE_EQ(summary.Seconds(), 0.05);
  // A voice this short keeps a run of its own for every sample: a column each gives them back.
  ASSERT_EQ(summary.peaks.SampleCount(), 900u);
  const std::vector<ColumnExtent>& columns = summary.peaks.Columns(900);
  for (size_t i : {size_t{0}, size_t{511}, size_t{512}, size_t{899}})
    EXPECT_EQ(columns[i].max, static_cast<int16_t>(i)) << "sample " << i;
  EXPECT_TRUE(ui.Events().empty());  // the reader's dialog and messages stay out of sight
}

TEST(FileSummary, ABankHasItsCountsAndStyleAndNoSamples) {
  TempDir dir;
  struct Case {
    const char* name;
    Bytes file;
    bool oldStyle;
  };
  const DumpFixture bank{kDataTypeBank, 1, 0, 1, 0};
  const Case cases[] = {{"new style", NewStyleFile(bank), false},
                        {"old style", OldStyleFile(bank, 127, 127), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("strings.fzb");
    WriteWholeFile(path, c.file);
    FileSummary summary;
    std::string error;
    ASSERT_TRUE(ReadFileSummary(path, summary, error)) << error;
    EXPECT_FALSE(summary.voice);
    EXPECT_EQ(summary.oldStyle, c.oldStyle);
    EXPECT_EQ(summary.header.dataType, kDataTypeBank);
    EXPECT_EQ(summary.header.bankCount, 1);
    EXPECT_EQ(summary.header.totalBlocks, 1);
    EXPECT_TRUE(summary.peaks.Empty());
  }
}

TEST(FileSummary, AFileThatCannotBeReadGivesTheReadersMessage) {
  TempDir dir;
  ScriptedUserInterface ui;
  FileSummary summary;
  std::string error;
  EXPECT_FALSE(ReadFileSummary(dir.File("missing.fzv"), summary, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(ui.Events().empty());
}

}  // namespace
