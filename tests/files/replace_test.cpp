// A received file replaces nothing until the transfer has ended well, and a file of another name
// than the one confirmed is replaced only when the user says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "files/partial_file.h"
#include "platform/files/system_file.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"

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
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  ui.AddFileAnswer(typed);
  if (answer)
    ui.AddYesNoAnswer(*answer);
  Receive r;
  {
    CFileEndpoint destination(EndpointRole::kDestination, context);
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
        EXPECT_EQ(destination.WriteBlock(&block), DUMP_OK);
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

TEST(ReplaceSafely, AFolderOfTheFinalNameIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "voice.fzv" / "inside");
  const Receive r = ReceiveVoice(dir.File("voice"), 3, true);
  EXPECT_EQ(r.writeHeader, DUMP_FAILED);
  EXPECT_EQ(r.events, (Names{"file-save", "note:\"" + dir.File("voice.fzv") +
                                              "\" is a folder: give the name of a file to "
                                              "write, such as \"" +
                                              dir.File("voice.fzv") + "/voice.fzv\""}));
  EXPECT_EQ(dir.List(), Names{"voice.fzv"});
}

// What turns up under the final name meanwhile is left as it is, a folder included: the file goes
// under a free name beside it, and the transfer fails, saying so. A rename that fails says why.
TEST(ReplaceSafely, PuttingTheFileInPlaceCanFailAndSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> meanwhile;
    Names events;  // the last ones
    Names notes;
    const char* kept;  // KeptPartialPath(), a name in the folder; "" for none
    Names files;
  };
  const Case cases[] = {
      {"a folder under the final name",
       [](const TempDir& dir) {
         std::filesystem::create_directories(dir.Path() / "voice.fzv" / "inside");
       },
       {"note:\"voice.fzv\" was taken by another file while this one was written, and was left "
        "as it was: kept as \"voice-1.fzv\" instead"},
       {},
       "",
       {"voice-1.fzv", "voice.fzv"}},
#ifndef _WIN32
      // Windows keeps the name of a file that is held open until it is closed.
      {"the partial file removed",
       [](const TempDir& dir) { std::filesystem::remove(dir.Path() / "voice.fzv.partial"); },
       {"message:File error"},
       {"\"voice.fzv\": No such file or directory"},
       "voice.fzv.partial",
       {}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedUserInterface ui;
    CancelRequest cancel;
    TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
    TempDir dir;
    const std::filesystem::path saved = std::filesystem::current_path();
    // Names relative to the folder, so that the texts can be compared as they stand.
    std::filesystem::current_path(dir.Path());
    ui.AddFileAnswer("voice.fzv");
    {
      CFileEndpoint destination(EndpointRole::kDestination, context);
      ASSERT_EQ(destination.Open(), DUMP_OK);
      DumpHeader header{};
      header.dataType = kDataTypeVoice;
      header.totalBlocks = 1;
      ASSERT_EQ(destination.WriteHeader(header), DUMP_OK);
      DumpBlock block;
      ASSERT_EQ(destination.WriteBlock(&block), DUMP_OK);
      c.meanwhile(dir);
      EXPECT_EQ(destination.Close(), DUMP_FAILED);
      const Names events = ui.Events();
      EXPECT_EQ(Names(events.end() - static_cast<std::ptrdiff_t>(c.events.size()), events.end()),
                c.events);
      EXPECT_EQ(ui.Notes(), c.notes);
      EXPECT_EQ(destination.KeptPartialPath(), c.kept);
    }
    std::filesystem::current_path(saved);
    EXPECT_EQ(dir.List(), c.files);
    if (c.files.size() == 2) {
      EXPECT_EQ(ReadWholeFile(dir.File("voice-1.fzv")).size(), kDumpBlockSize);
    }
  }
}

// The partial file is a plain file of this transfer's alone: never reached through a link, never
// shared with a second transfer, and never one that holds what an earlier transfer left.
TEST(PartialFile, ASecondTransferIntoTheSameNameIsRefusedAndChangesNothing) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  TempDir dir;
  ui.AddFileAnswer(dir.File("same.fzv"));
  ui.AddFileAnswer(dir.File("same.fzv"));
  DumpHeader header{};
  header.dataType = kDataTypeVoice;
  header.totalBlocks = 2;
  DumpBlock block;
  block.bytes.fill(0x11);

  CFileEndpoint first(EndpointRole::kDestination, context);
  ASSERT_EQ(first.Open(), DUMP_OK);
  ASSERT_EQ(first.WriteHeader(header), DUMP_OK);
  ASSERT_EQ(first.WriteBlock(&block), DUMP_OK);
  {
    CFileEndpoint second(EndpointRole::kDestination, context);
    ASSERT_EQ(second.Open(), DUMP_OK);
    ui.ClearEvents();
    EXPECT_EQ(second.WriteHeader(header), DUMP_FAILED);
    EXPECT_EQ(ui.Events(),
              Names{"note:another transfer is writing \"" + dir.File("same.fzv.partial") + "\""});
    EXPECT_EQ(second.KeptPartialPath(), "");
  }
  block.bytes.fill(0x22);
  ASSERT_EQ(first.WriteBlock(&block), DUMP_OK);
  ASSERT_EQ(first.Close(), DUMP_OK);
  EXPECT_EQ(dir.List(), Names{"same.fzv"});
  Bytes expected(2 * kDumpBlockSize, 0x11);
  std::fill(expected.begin() + kDumpBlockSize, expected.end(), 0x22);
  const Bytes stored = ReadWholeFile(dir.File("same.fzv"));
  ASSERT_EQ(stored.size(), expected.size());
  // Block 0 carries the trailer; the rest is as written.
  EXPECT_TRUE(std::equal(stored.begin() + 1016, stored.end(), expected.begin() + 1016));
}

// What an earlier transfer received and left is kept, as the user was told: the blocks go to the
// next name beside it, and one line says so. An empty leftover holds nothing to keep.
TEST(PartialFile, WhatIsAtThePartialNameDecidesWhereTheBlocksGo) {
  const Bytes kLeftover(3000, 0x5A);
  const std::string kKeptNote =
      "\" holds what an earlier transfer received and stays as it is: receiving into \"";
  struct Case {
    const char* what;
    const Bytes& leftover;
    int blocks;
    bool close;
    Names files;       // after the transfer
    const char* into;  // the partial file the blocks went to
    const char* kept;  // the partial file KeptPartialPath names before destruction
  };
  const Bytes kEmpty;
  const Case cases[] = {
      {"a leftover, no block arrives",
       kLeftover,
       0,
       false,
       {"voice.fzv.partial"},
       "voice.fzv.1.partial",
       ""},
      {"a leftover, one block arrives",
       kLeftover,
       1,
       false,
       {"voice.fzv.1.partial", "voice.fzv.partial"},
       "voice.fzv.1.partial",
       "voice.fzv.1.partial"},
      {"a leftover, the transfer ends well",
       kLeftover,
       2,
       true,
       {"voice.fzv", "voice.fzv.partial"},
       "voice.fzv.1.partial",
       ""},
      {"an empty leftover, one block arrives",
       kEmpty,
       1,
       false,
       {"voice.fzv.partial"},
       "voice.fzv.partial",
       "voice.fzv.partial"},
      {"an empty leftover, the transfer ends well",
       kEmpty,
       2,
       true,
       {"voice.fzv"},
       "voice.fzv.partial",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteWholeFile(dir.File("voice.fzv.partial"), c.leftover);
    ScriptedUserInterface ui;
    CancelRequest cancel;
    TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
    ui.AddFileAnswer(dir.File("voice.fzv"));
    std::string kept = "unset";
    std::string into;
    {
      CFileEndpoint destination(EndpointRole::kDestination, context);
      ASSERT_EQ(destination.Open(), DUMP_OK);
      DumpHeader header{};
      header.dataType = kDataTypeVoice;
      header.totalBlocks = 2;
      ASSERT_EQ(destination.WriteHeader(header), DUMP_OK);
      for (int i = 0; i < c.blocks; ++i) {
        DumpBlock block;
        ASSERT_EQ(destination.WriteBlock(&block), DUMP_OK);
      }
      if (c.close) {
        ASSERT_EQ(destination.Close(), DUMP_OK);
      }
      kept = destination.KeptPartialPath();
    }
    EXPECT_EQ(dir.List(), c.files);
    EXPECT_EQ(kept, *c.kept ? dir.File(c.kept) : "");
    Names notes;
    for (const std::string& event : ui.Events())
      if (event.starts_with("note:"))
        notes.push_back(event);
    EXPECT_EQ(notes, c.leftover.empty() ? Names{}
                                        : Names{"note:\"" + dir.File("voice.fzv.partial") +
                                                kKeptNote + dir.File(c.into) + "\" instead"});
    if (!c.leftover.empty()) {
      EXPECT_EQ(ReadWholeFile(dir.File("voice.fzv.partial")), c.leftover);
    }
    const std::string written = c.close ? "voice.fzv" : c.into;
    if (c.blocks > 0) {
      EXPECT_EQ(ReadWholeFile(dir.File(written)).size(), c.blocks * kDumpBlockSize);
    }
  }
}

TEST(PartialFile, ALinkOrFolderAtThePartialNameIsPassedOverAndSaid) {
  for (const char* what : {"link", "dangling link", "hard link", "folder"}) {
    SCOPED_TRACE(what);
    TempDir dir;
    const Bytes victim = {'k', 'e', 'e', 'p'};
    WriteWholeFile(dir.File("victim.bin"), victim);
    const std::string partial = dir.File("v.fzv.partial");
    std::error_code made;
    if (std::string(what) == "link")
      std::filesystem::create_symlink("victim.bin", partial, made);
    else if (std::string(what) == "dangling link")
      std::filesystem::create_symlink("nowhere.bin", partial, made);
    else if (std::string(what) == "hard link")
      std::filesystem::create_hard_link(dir.File("victim.bin"), partial, made);
    else
      std::filesystem::create_directory(partial, made);
#ifdef _WIN32
    // A symbolic link takes a privilege on Windows that a test run may not have.
    if (made)
      continue;
#endif
    ASSERT_FALSE(made) << made.message();
    const Receive r = ReceiveVoice(dir.File("v.fzv"), 3, true);
    EXPECT_EQ(r.close, DUMP_OK);
    EXPECT_EQ(r.events.at(1), "note:\"" + partial +
                                  "\" is not a plain file of its own: receiving into \"" +
                                  dir.File("v.fzv.1.partial") + "\" instead");
    EXPECT_EQ(dir.List(), (Names{"v.fzv", "v.fzv.partial", "victim.bin"}));
    EXPECT_EQ(ReadWholeFile(dir.File("victim.bin")), victim);
    EXPECT_EQ(ReadWholeFile(dir.File("v.fzv")).size(), 3 * kDumpBlockSize);
    const std::string kind = what;
    EXPECT_EQ(std::filesystem::symlink_status(partial).type(),
              kind == "folder"      ? std::filesystem::file_type::directory
              : kind == "hard link" ? std::filesystem::file_type::regular
                                    : std::filesystem::file_type::symlink);
  }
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

// What waits for the disk when a file is put in place: a convert (written behind, made again from
// its input) waits for nothing unless it replaces a file, whose data goes first; what a Get
// received has its data on the disk before its name, and its new name made lasting.
TEST(PartialFile, OnlyAFileThatCannotBeMadeAgainOrThatReplacesOneWaitsForTheDisk) {
  struct Case {
    const char* what;
    bool writeBehind;
    bool somethingThere;
    bool mayReplace;
    const char* placed;
    bool dataFlushed;
    bool nameLasting;
  };
  const Case cases[] = {
      {"a convert into a free name", true, false, true, "out.fzv", false, false},
      {"a convert replacing a file", true, true, true, "out.fzv", true, false},
      {"a convert beside a file it may not replace", true, true, false, "out-1.fzv", false, false},
      {"a Get into a free name", false, false, true, "out.fzv", true, true},
      {"a Get replacing a file", false, true, true, "out.fzv", true, true},
      {"a Get beside a file it may not replace", false, true, false, "out-1.fzv", true, true},
  };
  const Bytes kData(3000, 0x5A);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string final = dir.File("out.fzv");
    if (c.somethingThere)
      WriteWholeFile(final, kOldContents);
    PartialFile partial;
    ASSERT_EQ(partial.Open(final), PartialFile::OpenResult::kOpened);
    partial.SetWriteBehind(c.writeBehind);
    partial.SetMayReplace(c.mayReplace);
    ASSERT_TRUE(partial.Write(kData.data(), kData.size()));
    const DiskWaits before = DiskWaitsSoFar();
    ASSERT_TRUE(partial.PutInPlace(final)) << partial.Error();
    const DiskWaits after = DiskWaitsSoFar();
    EXPECT_EQ(partial.PlacedPath(), dir.File(c.placed));
    EXPECT_EQ(ReadWholeFile(dir.File(c.placed)), kData);
    EXPECT_EQ(after.data > before.data, c.dataFlushed);
    EXPECT_EQ(after.names > before.names, c.nameLasting);
  }
}
