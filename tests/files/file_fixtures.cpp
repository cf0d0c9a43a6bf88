/*
 * Builds WAV and dump files in memory and runs the file endpoints on files from disk. The WAV
 * builders nest: samples and a fmt body become chunks, and RiffWave lays the chunks out in one
 * file. Both dump styles share the same numbered blocks and differ in where the counts go: a
 * trailer inside block 0, or a header in front. The two drivers queue their answers in a scripted
 * UI first, since the endpoints ask it for the file names, and then return the status with what
 * the UI recorded.
 */
#include "tests/files/file_fixtures.h"

#include <algorithm>
#include <iterator>

#include "files/dump_file_layout.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"
#include "transfer/le_bytes.h"

namespace {
void Append(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}
void AppendU32(Bytes& out, uint32_t v) {
  uint8_t b[4];
  StoreU32(b, v);
  out.insert(out.end(), b, b + 4);
}
}  // namespace

Bytes RiffWave(const std::vector<Chunk>& chunks) {
  Bytes body;
  Append(body, "WAVE");
  for (const Chunk& c : chunks) {
    Append(body, c.id);
    // A declared size given by the test is written as it is, even if it disagrees with the body;
    // this is how a damaged chunk is made.
    AppendU32(body, c.declaredSize.value_or(static_cast<uint32_t>(c.body.size())));
    body.insert(body.end(), c.body.begin(), c.body.end());
    // The pad byte is left out of the chunk's own size but counts in the RIFF size, which is taken
    // from the finished body.
    if (c.body.size() % 2)
      body.push_back(0);
  }
  Bytes out;
  Append(out, "RIFF");
  AppendU32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Chunk FmtChunk(uint16_t formatTag, uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
               uint16_t blockAlign, size_t extra) {
  // The extra bytes follow the 16 standard ones and stay zero.
  Bytes b(16 + extra, 0);
  StoreU16(&b[0], formatTag);
  StoreU16(&b[2], channels);
  StoreU32(&b[4], sampleRate);
  // Bytes per second: 8000 Hz with a block align of 4 gives 32000.
  StoreU32(&b[8], sampleRate * blockAlign);
  StoreU16(&b[12], blockAlign);
  StoreU16(&b[14], bitsPerSample);
  return {"fmt ", b, std::nullopt};
}

Chunk PcmFmt(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample) {
  // Bits are rounded up to whole bytes for each channel: 12-bit stereo gives 2 * 2 = 4.
  return FmtChunk(1, channels, sampleRate, bitsPerSample,
                  static_cast<uint16_t>(channels * ((bitsPerSample + 7) / 8)));
}

Chunk DataChunk(Bytes samples, std::optional<uint32_t> declaredSize) {
  return {"data", std::move(samples), declaredSize};
}

Bytes Ramp16(uint32_t frames) {
  Bytes b(frames * 2);
  // The sample is the frame number modulo 65536, so a ramp longer than that starts again at 0.
  for (uint32_t i = 0; i < frames; ++i)
    StoreU16(&b[2 * i], static_cast<uint16_t>(i));
  return b;
}

Bytes Mono16(uint32_t sampleRate, uint32_t frames) {
  return RiffWave({PcmFmt(1, sampleRate, 16), DataChunk(Ramp16(frames))});
}

// Block 0 is filled with 1, block 1 with 2 and so on, which keeps the first blocks apart from
// zeroed memory. The value is one byte, so block 255 holds 0 and the sequence repeats.
Bytes DumpBlocks(uint16_t totalBlocks) {
  Bytes b(size_t{totalBlocks} * kDumpBlockSize);
  for (size_t i = 0; i < b.size(); ++i)
    b[i] = static_cast<uint8_t>(i / kDumpBlockSize + 1);
  return b;
}

// At the file offsets the format has, written out here rather than taken from the program's
// constants: a trailer moved in the program must not move in the files the tests read with it.
Bytes NewStyleFile(const DumpFixture& d) {
  // At least one block is made, since the trailer needs bytes 1000 to 1015; a total of 0 is still
  // stored as 0.
  Bytes b = DumpBlocks(d.totalBlocks < 1 ? 1 : d.totalBlocks);
  const uint8_t magic[] = {0x68, 0x90, 0x67, 0x1C};
  std::copy(std::begin(magic), std::end(magic), b.begin() + 1000);
  StoreU16(&b[1004], 1);
  b[1006] = d.dataType;
  b[1007] = d.bankCount;
  b[1008] = d.voiceCount;
  b[1009] = 0;
  StoreU16(&b[1010], d.totalBlocks);
  StoreU16(&b[1012], d.waveBlocks);
  StoreU16(&b[1014], 0);
  return b;
}

Bytes OldStyleFile(const DumpFixture& d, uint8_t nb, uint8_t nv) {
  // Bytes 9 to 15 stay zero unless a test overwrites them.
  Bytes b(kOldStyleHeaderSize, 0);
  b[0] = d.dataType;
  StoreU16(&b[1], d.totalBlocks);
  b[3] = d.bankCount;
  b[4] = d.voiceCount;
  StoreU16(&b[5], d.waveBlocks);
  b[7] = nb;
  b[8] = nv;
  const Bytes blocks = DumpBlocks(d.totalBlocks);
  b.insert(b.end(), blocks.begin(), blocks.end());
  return b;
}

ReadResult ReadFile(const std::string& path, uint8_t fill, size_t maxBlocks) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  ui.AddFileAnswer(path);
  ReadResult r;
  CFileEndpoint file(EndpointRole::kSource, context);
  r.status = file.Open();
  if (r.status == DUMP_OK)
    r.status = file.ReadHeader(&r.header);
  if (r.status == DUMP_OK) {
    // totalBlocks comes from the file and may be large; maxBlocks limits how many blocks are read.
    for (size_t i = 0; i < r.header.totalBlocks && i < maxBlocks; ++i) {
      DumpBlock block;
      // Filled beforehand, so that a test can tell the bytes the endpoint wrote from those it left
      // alone.
      block.bytes.fill(fill);
      // A failed read ends the loop with its status, and the blocks read before it are kept.
      if (const DumpStatus read = file.ReadBlock(&block); read != DUMP_OK) {
        r.status = read;
        break;
      }
      r.blocks.push_back(block);
    }
  }
  r.messages = ui.Messages();
  return r;
}

ConvertResult ConvertFile(const std::string& in, const std::string& out, bool answer) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel);
  // The answers are queued in the order they are asked for: the source's name, then the
  // destination's.
  ui.AddFileAnswer(in);
  ui.AddFileAnswer(out);
  ui.AddYesNoAnswer(answer);
  ConvertResult r;
  {
    // Both endpoints are gone at the end of this block, before the events are collected and before
    // a caller looks at the files.
    CFileEndpoint source(EndpointRole::kSource, context),
        destination(EndpointRole::kDestination, context);
    r.status = CDumpTransfer().DoTransfer(&source, &destination, context);
  }
  // rfind with position 0 matches only at the start of the event. Progress events are dropped, so
  // tests can compare the rest exactly.
  for (const std::string& e : ui.Events())
    if (e.rfind("progress", 0) != 0)
      r.events.push_back(e);
  return r;
}

std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
