// Beside a real audio tool: WAV files that sox makes are read or refused as they should be, and
// every WAV file this program writes opens cleanly in sox and libsndfile.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "files/voice_params.h"
#include "tests/files/file_fixtures.h"
#include "tests/files/run_command.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"
#include "transfer/le_bytes.h"

namespace {

const char* kWaveRefused =
    "Sorry, this program does not support this wave file. Convert this file to 16 bit mono, "
    "uncompressed then try again";

// A one-second-long rising tone, so that no two neighbouring samples are alike.
void MakeWithSox(const std::string& path, const std::string& format, int frames, int rate) {
  const CommandResult r =
      RunCommand("sox -r " + std::to_string(rate) + " -n " + format + " " + Quoted(path) +
                 " synth " + std::to_string(frames) + "s sine 100-3000 vol 0.9");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
}

// The samples of a WAV file as sox decodes them to raw bytes of the given encoding.
Bytes RawWithSox(const std::string& path, const std::string& encoding) {
  TempDir dir;
  const CommandResult r =
      RunCommand("sox " + Quoted(path) + " " + encoding + " -t raw " + Quoted(dir.File("raw")));
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  return ReadWholeFile(dir.File("raw"));
}

}  // namespace

TEST(SoxInterop, FilesSoxMakesAreReadOrRefused) {
  struct Case {
    const char* what;
    const char* format;  // sox's output options
    int rate;
    bool accepted;
    uint8_t rateCode;
  };
  const Case cases[] = {
      {"16-bit mono", "-b 16 -e signed-integer -c 1", 44100, true, 0},
      {"16-bit mono, 11025", "-b 16 -e signed-integer -c 1", 11025, true, 2},
      {"8-bit mono", "-b 8 -e unsigned-integer -c 1", 22050, true, 1},
      // 8 bits and one channel declared, a fmt chunk of 18 bytes and a fact chunk: accepted,
      // and sent as if it were 8-bit PCM.
      {"u-law mono", "-b 8 -e u-law -c 1", 8000, true, 2},
      {"16-bit stereo", "-b 16 -e signed-integer -c 2", 44100, false, 0},
      {"8-bit stereo", "-b 8 -e unsigned-integer -c 2", 8000, false, 0},
      {"24-bit mono", "-b 24 -e signed-integer -c 1", 48000, false, 0},
      {"32-bit float mono", "-b 32 -e floating-point -c 1", 48000, false, 0},
      {"4-bit adpcm mono", "-e ima-adpcm -c 1", 8000, false, 0},
  };
  constexpr int kFrames = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("tone.wav");
    MakeWithSox(path, std::string("-t wav ") + c.format, kFrames, c.rate);
    const ReadResult r = ReadFile(path, 0);
    if (!c.accepted) {
      EXPECT_EQ(r.status, DUMP_FAILED);
      EXPECT_EQ(r.messages, std::vector<std::string>{kWaveRefused});
      continue;
    }
    ASSERT_EQ(r.status, DUMP_OK);
    const int frames = std::stoi(RunCommand("soxi -s " + Quoted(path)).out);
    ASSERT_EQ(frames, kFrames);
    EXPECT_EQ(r.header.waveBlocks, (frames * 2 + 1023) / 1024);
    const uint8_t* params = r.blocks[0].bytes.data();
    EXPECT_EQ(LoadU32(params + voice_offset::kFrames), static_cast<uint32_t>(frames));
    EXPECT_EQ(params[voice_offset::kRateCode], c.rateCode);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(params + voice_offset::kName)), "tone");

    // The first wave block holds the first 512 samples as 16-bit values.
    Bytes expected;
    if (std::string(c.format).find("-b 16") != std::string::npos) {
      expected = RawWithSox(path, "-b 16 -e signed-integer");
    } else {
      // 8 bits as stored (u-law too), each v becoming (v - 128) * 255.
      const Bytes raw = ReadWholeFile(path);
      const size_t data = Text(raw).find("data") + 8;
      for (size_t k = 0; k < 512; ++k) {
        uint8_t b[2];
        StoreU16(b, static_cast<uint16_t>((raw[data + k] - 128) * 255));
        expected.insert(expected.end(), b, b + 2);
      }
    }
    EXPECT_EQ(HexDump(r.blocks[1].bytes.data(), kDumpBlockSize), HexDump(expected.data(), 1024));
  }
}

TEST(SoxInterop, WavFilesWeWriteOpenCleanlyInSoxAndLibsndfile) {
  struct Case {
    const char* what;
    const char* format;
    int rate;
    int storedRate;
    bool throughVoiceDump;  // WAV -> .fzv -> WAV instead of WAV -> WAV
  };
  const Case cases[] = {
      {"16-bit at 44100", "-b 16 -e signed-integer", 44100, 36000, false},
      {"16-bit at 22050, through a voice dump", "-b 16 -e signed-integer", 22050, 18000, true},
      {"8-bit at 8000", "-b 8 -e unsigned-integer", 8000, 9000, false},
  };
  constexpr int kFrames = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string in = dir.File("in.wav"), out = dir.File("out.wav");
    MakeWithSox(in, std::string("-t wav -c 1 ") + c.format, kFrames, c.rate);
    if (c.throughVoiceDump) {
      ASSERT_EQ(ConvertFile(in, dir.File("voice")).status, DUMP_OK);
      ASSERT_EQ(ConvertFile(dir.File("voice.fzv"), out).status, DUMP_OK);
    } else {
      ASSERT_EQ(ConvertFile(in, out).status, DUMP_OK);
    }
    const int expectedFrames = kFrames - 2;

    const CommandResult soxi = RunCommand("soxi -s " + Quoted(out));
    EXPECT_EQ(soxi.exitStatus, 0);
    EXPECT_EQ(soxi.err, "");
    EXPECT_EQ(std::stoi(soxi.out), expectedFrames);
    const CommandResult stat = RunCommand("sox " + Quoted(out) + " -n stat");
    EXPECT_EQ(stat.exitStatus, 0);
    EXPECT_EQ(stat.err.find("WARN"), std::string::npos) << stat.err;
    EXPECT_EQ(stat.err.find("FAIL"), std::string::npos) << stat.err;

    SF_INFO info{};
    SNDFILE* sf = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(sf_error(sf), SF_ERR_NO_ERROR);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, c.storedRate);
    EXPECT_EQ(info.frames, expectedFrames);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::vector<short> samples(kFrames);
    EXPECT_EQ(sf_read_short(sf, samples.data(), kFrames), expectedFrames);
    sf_close(sf);

    // The samples are the source's, 8-bit ones widened to (v - 128) * 255.
    const Bytes raw = RawWithSox(in, "");
    for (int k = 0; k < expectedFrames; ++k) {
      const int source = std::string(c.format).find("-b 8") != std::string::npos
                             ? (raw[k] - 128) * 255
                             : static_cast<int16_t>(LoadU16(&raw[2 * k]));
      ASSERT_EQ(samples[k], source) << "frame " << k;
    }
  }
}

// A WAV file of 0 or 1 frames stored again as WAV has a voice of -2 or -1 frames in between: the
// file declares no samples, and both readers take it.
TEST(SoxInterop, AWavOfFewerThanTwoFramesComesBackAsAnEmptyOne) {
  for (const uint32_t frames : {0u, 1u}) {
    SCOPED_TRACE(frames);
    TempDir dir;
    const std::string in = dir.File("in.wav"), out = dir.File("out.wav");
    WriteWholeFile(in, Mono16(8000, frames));
    ASSERT_EQ(ConvertFile(in, out).status, DUMP_OK);

    const CommandResult soxi = RunCommand("soxi -s " + Quoted(out));
    EXPECT_EQ(soxi.exitStatus, 0) << soxi.err;
    EXPECT_EQ(soxi.out, "0\n");
    SF_INFO info{};
    SNDFILE* sf = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.frames, 0);
    sf_close(sf);
  }
}
