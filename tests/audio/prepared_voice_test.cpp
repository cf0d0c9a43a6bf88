// A prepared voice goes through the file endpoint as a 16-bit mono WAV file of its samples would:
// the same header, parameter block and wave blocks, with the voice named after the original file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/prepare_to_wav.h"
#include "files/file_endpoint.h"
#include "files/prepared_source.h"
#include "files/voice_params.h"
#include "platform/files/system_file.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/support/hex_dump.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"

namespace {

struct ReadVoice {
  DumpHeader header{};
  std::vector<DumpBlock> blocks;
  std::vector<std::string> messages;
};

// What a Send reads from `path`, as `preparer` (if any) makes it: the header and every block.
ReadVoice ReadAsSource(const std::string& path, SourcePreparer* preparer = nullptr) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  context.preparer = preparer;
  ui.AddFileAnswer(path);
  CFileEndpoint file(EndpointRole::kSource, context);
  ReadVoice read;
  EXPECT_EQ(file.Open(), DUMP_OK);
  EXPECT_EQ(file.ReadHeader(&read.header), DUMP_OK);
  for (int i = 0; i < read.header.totalBlocks; ++i) {
    DumpBlock block{};
    EXPECT_EQ(file.ReadBlock(&block), DUMP_OK);
    read.blocks.push_back(block);
  }
  read.messages = ui.Messages();
  return read;
}

std::string Bytes(const DumpBlock& block, size_t n = kDumpBlockSize) {
  return HexDump(std::vector<uint8_t>(block.bytes.begin(), block.bytes.begin() + n));
}

TEST(PreparedVoice, ReadsAsTheWavFileOfItsSamplesWithTheOriginalName) {
  TempDir dir;
  const std::string flac = dir.File("Grand piano.flac");
  std::string error;
  ASSERT_TRUE(RunSox("-n -r 44100 -c 2 -b 24 \"" + flac + "\" synth 0.3 sine 300", error)) << error;
  std::shared_ptr<PreparedWav> prepared;
  PrepareReport report;
  ASSERT_TRUE(PrepareTemporaryWav(flac, PrepareOptions{}, prepared, report, error)) << error;

  // The same samples as a WAV file on disk, named as the voice should be.
  TempDir other;
  const std::string wav = other.File("Grand piano.wav");
  WriteWholeFile(wav, BytesOf(*prepared));
  const ReadVoice expected = ReadAsSource(wav);

  // Read twice, as the check before a long Send and the Send itself read it: each from its start.
  ReadyWav ready(flac, prepared);
  ReadAsSource(flac, &ready);
  const ReadVoice got = ReadAsSource(flac, &ready);

  EXPECT_TRUE(got.messages.empty());
  EXPECT_EQ(got.header.totalBlocks, expected.header.totalBlocks);
  EXPECT_EQ(got.header.waveBlocks, (10800 * 2 + 1023) / 1024);
  ASSERT_EQ(got.blocks.size(), expected.blocks.size());
  ASSERT_FALSE(got.blocks.empty());
  EXPECT_EQ(Bytes(got.blocks[0], voice_offset::kMadeUpSize),
            Bytes(expected.blocks[0], voice_offset::kMadeUpSize));
  EXPECT_EQ(got.blocks[0].bytes[voice_offset::kRateCode], kRateCode36k);
  const std::string name(reinterpret_cast<const char*>(&got.blocks[0].bytes[voice_offset::kName]),
                         12);
  EXPECT_EQ(name, std::string("Grand piano\0", 12));
  for (size_t i = 1; i < got.blocks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Bytes(got.blocks[i]), Bytes(expected.blocks[i]));
  }
}

// A source the preparer did not make anything of is read as it is.
TEST(PreparedVoice, OtherFilesAreReadAsTheyAre) {
  TempDir dir;
  const std::string wav = dir.File("plain.wav");
  std::string error;
  ASSERT_TRUE(RunSox("-n -r 18000 -c 1 -b 16 " + wav + " synth 0.1 sine 300", error)) << error;
  ReadyWav ready(dir.File("other.flac"), std::make_shared<PreparedWav>(OpenTemporaryStream()));
  const ReadVoice got = ReadAsSource(wav, &ready);
  ASSERT_FALSE(got.blocks.empty());
  EXPECT_EQ(got.blocks[0].bytes[voice_offset::kRateCode], kRateCode18k);
  EXPECT_EQ(got.header.waveBlocks, 4);
}

}  // namespace
