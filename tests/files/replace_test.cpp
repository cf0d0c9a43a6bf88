// A received file replaces nothing until the transfer has ended well, and a file of another name
// than the one confirmed is replaced only when the user says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/files/file_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

const Bytes kOldContents = {'o', 'l', 'd'};

// A destination that takes a voice header and `blocks` blocks; closed only when `close`.
struct Receive {
  DumpStatus writeHeader = DUMP_FAILED;
  DumpStatus close = DUMP_FAILED;
  std::vector<std::string> events;
};
Receive ReceiveVoice(const std::string& typed, int blocks, bool close,
                     std::optional<bool> answer = std::nullopt) {
  ScopedScriptedUi ui;
  ui.AddFileAnswer(typed);
  if (answer)
    ui.AddYesNoAnswer(*answer);
  Receive r;
  {
    CFileEndpoint destination(1);
    EXPECT_EQ(destination.Open(), DUMP_OK);
    DumpHeader header{};
    header.dataType = kDataTypeVoice;
    header.voiceCount = 1;
    header.totalBlocks = 3;
    r.writeHeader = destination.WriteHeader(header);
    if (r.writeHeader == DUMP_OK) {
      for (int i = 0; i < blocks; ++i) {
        DumpBlock block;
        block.bytes.fill(static_cast<uint8_t>(i + 1));
        destination.WriteBlock(&block);
      }
      if (close)
        r.close = destination.Close();
    }
  }
  r.events = ui.Events();
  return r;
}

}  // namespace

TEST(ReplaceSafely, OnlyATransferThatEndedWellReplacesTheFile) {
  struct Case {
    const char* what;
    int blocks;
    bool close;
    Names files;
    size_t newSize;  // of voice.fzv, or of the partial file when the transfer failed
  };
  const Case cases[] = {
      {"ended well", 3, true, {"voice.fzv"}, 3 * kDumpBlockSize},
      {"failed after two blocks", 2, false, {"voice.fzv", "voice.fzv.partial"}, 2 * kDumpBlockSize},
      {"failed before any block", 0, false, {"voice.fzv"}, kOldContents.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteWholeFile(dir.File("voice.fzv"), kOldContents);
    const Receive r = ReceiveVoice(dir.File("voice.fzv"), c.blocks, c.close);
    EXPECT_EQ(r.writeHeader, DUMP_OK);
    EXPECT_EQ(dir.List(), c.files);
    if (c.close) {
      EXPECT_EQ(r.close, DUMP_OK);
      EXPECT_EQ(ReadWholeFile(dir.File("voice.fzv")).size(), c.newSize);
    } else {
      EXPECT_EQ(ReadWholeFile(dir.File("voice.fzv")), kOldContents);
      if (c.blocks) {
        EXPECT_EQ(ReadWholeFile(dir.File("voice.fzv.partial")).size(), c.newSize);
      }
    }
  }
}

TEST(ReplaceSafely, AFileOfAnotherNameThanTheOneConfirmedIsReplacedOnlyOnYes) {
  struct Case {
    const char* typed;
    std::optional<bool> answer;  // nullopt: no question may be asked
    DumpStatus expected;
    bool replaced;
  };
  const Case cases[] = {
      {"PIANO.WAV", false, DUMP_FAILED, false},
      {"PIANO.WAV", true, DUMP_OK, true},
      {"PIANO", false, DUMP_FAILED, false},
      {"PIANO.fzv", std::nullopt, DUMP_OK, true},  // the file dialog asked already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.answer ? (*c.answer ? " yes" : " no") : ""));
    TempDir dir;
    WriteWholeFile(dir.File("PIANO.fzv"), kOldContents);
    const Receive r = ReceiveVoice(dir.File(c.typed), 3, true, c.answer);
    EXPECT_EQ(r.writeHeader, c.expected);
    const std::string question =
        "ask:\"" + dir.File("PIANO.fzv") + "\" already exists. Replace it?";
    Names expectedEvents = {"file-save"};
    if (c.answer)
      expectedEvents.push_back(question);
    if (c.answer && !*c.answer)
      expectedEvents.push_back("message:Not saved: \"" + dir.File("PIANO.fzv") +
                               "\" already exists and was left as it was.");
    EXPECT_EQ(r.events, expectedEvents);
    EXPECT_EQ(dir.List(), Names{"PIANO.fzv"});  // nothing else was created
    EXPECT_EQ(ReadWholeFile(dir.File("PIANO.fzv")) == kOldContents, !c.replaced);
  }
}

TEST(ReplaceSafely, PuttingTheFileInPlaceCanFailAndSaysSo) {
  TempDir dir;
  // A folder of the final name cannot be replaced by a file.
  std::filesystem::create_directories(dir.Path() / "voice.fzv" / "inside");
  const Receive r = ReceiveVoice(dir.File("voice.fzv"), 3, true);
  EXPECT_EQ(r.writeHeader, DUMP_OK);
  EXPECT_EQ(r.close, DUMP_FAILED);
  EXPECT_EQ(r.events.back(), "message:File error");
  EXPECT_EQ(dir.List(), (Names{"voice.fzv", "voice.fzv.partial"}));
  EXPECT_EQ(ReadWholeFile(dir.File("voice.fzv.partial")).size(), 3 * kDumpBlockSize);
}

TEST(ReplaceSafely, AFileConvertedOntoItselfIsReadWholeBeforeItIsReplaced) {
  TempDir dir;
  DumpFixture d;
  d.totalBlocks = 40;
  d.waveBlocks = 39;
  const Bytes old = OldStyleFile(d, 1, 2);
  WriteWholeFile(dir.File("voice.fzv"), old);
  const ConvertResult c = ConvertFile(dir.File("voice.fzv"), dir.File("voice.fzv"));
  ASSERT_EQ(c.status, DUMP_OK);
  EXPECT_EQ(dir.List(), Names{"voice.fzv"});
  const Bytes stored = ReadWholeFile(dir.File("voice.fzv"));
  ASSERT_EQ(stored.size(), old.size() - 16);
  EXPECT_TRUE(
      std::equal(stored.begin() + kDumpBlockSize, stored.end(), old.begin() + 16 + kDumpBlockSize));
}
