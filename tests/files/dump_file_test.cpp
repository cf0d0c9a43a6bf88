// Dump files through the file endpoint: both styles read, the new style written, and every
// refusal with its message.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/dump_file_layout.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"

using Messages = std::vector<std::string>;

namespace {
// Works on its own copy of the bytes. resize would add zeros if the size were larger than the
// input, so callers pass a smaller one.
Bytes Truncated(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}
}  // namespace

TEST(DumpFileRead, RefusalsShowTheirMessage) {
  TempDir dir;
  DumpFixture badKind;
  badKind.dataType = 4;
  DumpFixture oldBadKind;
  oldBadKind.dataType = 5;
  // An empty name means that no file is written, which is how the missing file is made.
  struct Case {
    const char* whatIsWrong;  // the folder the file lives in
    const char* name;
    Bytes contents;
    Messages expected;
  };
  // The trailer ends at byte 1016, so 1015 bytes are one too few to hold it. The nb and nv in the
  // last two messages differ by style: the trailer has no place for them and 127 is shown, while
  // the old header carries them, here 10 and 20.
  const Case cases[] = {
      {"missing", "", {}, {"Could't open file "}},
      {"upper-case-extension",
       "PIANO.FZB",
       NewStyleFile({}),
       {"Sorry, this program does not support this file type "}},
      {"two-dots",
       "a.b.fzb",
       NewStyleFile({}),
       {"Sorry, this program does not support this file type "}},
      {"program-file",
       "x.fzp",
       NewStyleFile({}),
       {"Sorry, this program does not support this file type,use another program "}},
      {"upper-case-wav",
       "PIANO.WAV",
       Mono16(8000, 10),
       {"Sorry, this program does not support this file type "}},
      {"other-extension",
       "x.txt",
       NewStyleFile({}),
       {"Sorry, this program does not support this file type "}},
      {"shorter-than-1016-bytes",
       "x.fzv",
       Truncated(NewStyleFile({}), 1015),
       {"Can't read file header"}},
      {"kind-above-3", "x.fzb", NewStyleFile(badKind), {"bad header,dt=4  nb=127  nv=127"}},
      {"old-style-kind-above-3",
       "x.fzf",
       OldStyleFile(oldBadKind, 10, 20),
       {"reading old style file header", "bad header,dt=5  nb=10  nv=20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whatIsWrong);
    const std::filesystem::path folder = dir.Path() / c.whatIsWrong;
    std::filesystem::create_directory(folder);
    // The missing file still gets a supported extension and a folder that exists, so its absence
    // is the only thing that can be refused.
    const std::string path = (folder / (*c.name ? c.name : "absent.fzb")).string();
    if (*c.name)
      WriteWholeFile(path, c.contents);
    const ReadResult r = ReadFile(path);
    // ReadFile returns the status of Open or of ReadHeader, whichever failed first; the message
    // tells the cases apart.
    EXPECT_EQ(r.status, DUMP_FAILED);
    EXPECT_EQ(r.messages, c.expected);
  }
}

TEST(DumpFileRead, NewStyleTakesTheTrailerWhateverTheExtension) {
  TempDir dir;
  DumpFixture d;
  // The kind is a voice while the name below says ".fzf"; the header must follow the trailer.
  d.dataType = kDataTypeVoice;
  d.bankCount = 2;
  d.voiceCount = 5;
  d.totalBlocks = 4;
  d.waveBlocks = 0x0102;  // counts are taken as they stand, not checked against the file
  const Bytes stored = NewStyleFile(d);
  WriteWholeFile(dir.File("voice.fzf"), stored);

  const ReadResult r = ReadFile(dir.File("voice.fzf"));
  ASSERT_EQ(r.status, DUMP_OK);
  // A notice here would mean that the file had been taken for an old-style one.
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.header.dataType, kDataTypeVoice);
  EXPECT_EQ(r.header.bankCount, 2);
  EXPECT_EQ(r.header.voiceCount, 5);
  EXPECT_EQ(r.header.totalBlocks, 4);
  EXPECT_EQ(r.header.waveBlocks, 0x0102);
  EXPECT_EQ(r.header.totalBlocksLo, 4);
  EXPECT_EQ(r.header.totalBlocksHi, 0);
  // 0x0102 has two different bytes, so low and high in the wrong order would show.
  EXPECT_EQ(r.header.waveBlocksLo, 2);
  EXPECT_EQ(r.header.waveBlocksHi, 1);
  // The file does not store nb and nv; 127 is what a new-style file gives for both.
  EXPECT_EQ(r.header.nb, 127);
  EXPECT_EQ(r.header.nv, 127);
  // Block 0 goes out as stored, trailer included.
  ASSERT_EQ(r.blocks.size(), 4u);
  // Each block of the fixture is filled with its own number, so a block skipped, repeated or out
  // of order differs from the expected one.
  for (size_t i = 0; i < r.blocks.size(); ++i) {
    SCOPED_TRACE(i);
    const Bytes expected(stored.begin() + i * kDumpBlockSize,
                         stored.begin() + (i + 1) * kDumpBlockSize);
    EXPECT_EQ(HexDump(r.blocks[i].bytes.data(), kDumpBlockSize), HexDump(expected));
  }
}

TEST(DumpFileRead, OldStyleTakesTheFirst16BytesAndBlocksFollowThem) {
  TempDir dir;
  DumpFixture d;
  d.dataType = kDataTypeBank;
  d.bankCount = 1;
  d.voiceCount = 8;
  d.totalBlocks = 2;
  d.waveBlocks = 0;
  Bytes stored = OldStyleFile(d, 10, 20);
  // Bytes 9-15 are taken as the file holds them, then the two counts are recomputed.
  const Bytes tail = FromHex("99 AA BB CC DD EE EF");
  // Seven bytes from offset 9 end exactly at byte 15, so block 0 behind the header is left as it
  // was.
  std::copy(tail.begin(), tail.end(), stored.begin() + 9);
  WriteWholeFile(dir.File("bank.fzb"), stored);

  // A name without "." is read with ".fzb" appended.
  const ReadResult r = ReadFile(dir.File("bank"));
  ASSERT_EQ(r.status, DUMP_OK);
  EXPECT_EQ(r.messages, Messages{"reading old style file header"});
  // Only the first 16 bytes, as many as the stored header has, are compared.
  uint8_t header[18];
  r.header.ToBytes(header);
  // Of the stored tail, 99, EE and EF come through unchanged. AA BB at offset 10 becomes 02 00,
  // the total of 2 blocks, and CC DD at offset 12 becomes 00 00, the wave blocks, both low byte
  // first.
  EXPECT_EQ(HexDump(header, 16),
            HexDump(FromHex("02 02 00 01 08 00 00 0A 14 99 02 00 00 00 EE EF")));
  EXPECT_EQ(r.header.totalBlocks, 2);
  EXPECT_EQ(r.header.waveBlocks, 0);
  ASSERT_EQ(r.blocks.size(), 2u);
  // Block 0 is filled with 1, while the header starts with 2, the bank kind. A read that began at
  // the start of the file would give 2 here; the check on the last byte of block 1 covers the
  // other end.
  EXPECT_EQ(r.blocks[0].bytes[0], 1);
  EXPECT_EQ(r.blocks[1].bytes[kDumpBlockSize - 1], 2);
}

// Sent as it stood, such a file would repeat its last block in place of the missing ones.
TEST(DumpFileRead, AFileShorterThanItsHeaderSaysIsRefusedAtTheHeader) {
  TempDir dir;
  DumpFixture d;
  d.totalBlocks = 3;
  Bytes stored = NewStyleFile(d);
  // Block 0 is whole, trailer included, so the counts can be read and compared with the length of
  // the file.
  stored.resize(kDumpBlockSize + 100);  // half of block 1, no block 2
  const std::string path = dir.File("short.fzv");
  WriteWholeFile(path, stored);

  ScriptedUserInterface ui;

  CancelRequest cancel;

  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  ui.AddFileAnswer(path);
  // The endpoint is driven by hand here because ReadResult carries the messages but not the notes.
  CFileEndpoint source(EndpointRole::kSource, context);
  // Opening succeeds; the length is held against the counts only when the header is read, before
  // any block is delivered.
  ASSERT_EQ(source.Open(), DUMP_OK);
  DumpHeader header{};
  EXPECT_EQ(source.ReadHeader(&header), DUMP_FAILED);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Can't read file header"});
  // The 100 bytes of block 1 do not count as a block, hence 1 of 3.
  EXPECT_EQ(ui.Notes(), std::vector<std::string>{"\"" + path + "\" ends after 1 of 3 blocks"});
}

TEST(DumpFileWrite, StoredFileIsTheBlocksWithTheTrailerInBlockZero) {
  TempDir dir;
  DumpFixture d;
  d.dataType = kDataTypeVoice;
  d.bankCount = 0;
  d.voiceCount = 1;
  d.totalBlocks = 3;
  d.waveBlocks = 2;
  // 33 and 44 are nb and nv, which the new style has no room for; the end of this test shows them
  // gone.
  const Bytes old = OldStyleFile(d, 33, 44);
  WriteWholeFile(dir.File("old.fzb"), old);

  // Typed with the wrong extension: a voice is stored as ".fzv".
  const ConvertResult c = ConvertFile(dir.File("old.fzb"), dir.File("new.fzb"));
  ASSERT_EQ(c.status, DUMP_OK);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"new.fzv", "old.fzb"}));
  const Bytes stored = ReadWholeFile(dir.File("new.fzv"));
  // The old file without its 16-byte header: three whole blocks, which the new file holds from its
  // first byte.
  Bytes expected(old.begin() + kOldStyleHeaderSize, old.end());
  // After the four marker bytes and 01 00 come the kind 1, 0 banks, 1 voice and a zero, then 3
  // blocks in all and 2 wave blocks, low byte first, then two zeros.
  const Bytes trailer = FromHex("68 90 67 1C 01 00 01 00 01 00 03 00 02 00 00 00");
  // Replaces bytes 1000 to 1015 of block 0. The 8 bytes after them keep their old contents, and
  // the comparison covers those too.
  std::copy(trailer.begin(), trailer.end(), expected.begin() + 1000);
  EXPECT_EQ(HexDump(stored), HexDump(expected));

  // Read back, it gives the same counts; nb and nv were not stored.
  const ReadResult r = ReadFile(dir.File("new.fzv"));
  ASSERT_EQ(r.status, DUMP_OK);
  EXPECT_EQ(r.header.totalBlocks, 3);
  EXPECT_EQ(r.header.waveBlocks, 2);
  EXPECT_EQ(r.header.nb, 127);
  EXPECT_EQ(r.header.nv, 127);
}

TEST(DumpFileWrite, NamesAndRefusalsAsTheKindDecides) {
  struct Case {
    uint8_t dataType;
    const char* typed;
    const char* created;  // "" when nothing may be created
    Messages messages;
  };
  // In "my.dir/a.b.wav" the dot of the folder does not count and the extension starts at the first
  // dot of the file's name. That makes it ".b.wav", not ".wav", so the voice becomes a.fzv. Kind 7
  // has no extension of its own, and the bare name gets ".fzb".
  const Case cases[] = {
      {kDataTypeBank, "x.wav", "", {"SORRY, Can only VOICE DUMP to a WAV file"}},
      {kDataTypeVoice, "my.dir/a.b.wav", "my.dir/a.fzv", {}},
      {7, "odd", "odd.fzb", {}},
      {kDataTypeEffect, "missing/x.fze", "", {"File error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "my.dir");
    ScriptedUserInterface ui;
    CancelRequest cancel;
    TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
    ui.AddFileAnswer(dir.File(c.typed));
    const bool created = *c.created != 0;
    {
      // The endpoint lives in a block of its own, so that it is destroyed, after a refusal too,
      // before the folder is listed.
      CFileEndpoint destination(EndpointRole::kDestination, context);
      // Open succeeds even for the names that are refused: the name depends on the kind of dump,
      // which is first known in WriteHeader.
      ASSERT_EQ(destination.Open(), DUMP_OK);
      DumpHeader header{};
      header.dataType = c.dataType;
      // One block is announced and one is written below, so the file is complete when it is
      // closed.
      header.totalBlocks = 1;
      EXPECT_EQ(destination.WriteHeader(header), created ? DUMP_OK : DUMP_FAILED);
      if (created) {
        DumpBlock block{};
        EXPECT_EQ(destination.WriteBlock(&block), DUMP_OK);
        EXPECT_EQ(destination.Close(), DUMP_OK);
        EXPECT_EQ(destination.Path(), dir.File(c.created));
      }
    }
    EXPECT_EQ(ui.Messages(), c.messages);
    std::vector<std::string> files;
    // Goes into subfolders, since one case writes to my.dir; the paths are made relative, with "/"
    // between the parts, to compare with the table.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
      if (e.is_regular_file())
        files.push_back(e.path().lexically_relative(dir.Path()).generic_string());
    // A refusal must leave no file behind, not even an empty one.
    EXPECT_EQ(files, created ? std::vector<std::string>{c.created} : std::vector<std::string>{});
  }
}
