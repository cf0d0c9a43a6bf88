/*
 * Turns one file into the facts a catalogue entry holds. ReadFileFacts clears the old facts, takes
 * the stamp, hashes every byte, then chooses by extension: ".wav" goes to ReadWavFacts, which
 * works from the path, anything else to ReadDumpFacts, which reads the stream still open. Both
 * record a refusal through Damaged and the call still succeeds; false is left for a stamp, an open
 * or a hashing read that failed.
 */
#include "library/file_facts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "audio/audio_engine.h"
#include "files/byte_reader.h"
#include "files/dump_file_parser.h"
#include "files/file_messages.h"
#include "files/file_summary.h"
#include "files/sha256.h"
#include "files/voice_params.h"
#include "platform/files/system_file.h"
#include "platform/files/utf8_path.h"

namespace {

// Big enough that a voice is one read, small enough to stay in the cache.
constexpr size_t kReadSize = 256 * 1024;

// Gives the extension with its dot, or empty when the last dot belongs to a folder: "/a.b/voice"
// has none, "/a/KICK.WAV" gives ".wav". Only A to Z are folded, so the locale plays no part.
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "";
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

// Any value but the three named comes out as an effect, so a refused type must be turned away
// first, as ReadDumpFacts does on kBadDataType.
const char* KindOfDataType(uint8_t dataType) {
  switch (dataType) {
    case kDataTypeFull:
      return kKindFull;
    case kDataTypeVoice:
      return kKindVoice;
    case kDataTypeBank:
      return kKindBank;
    default:
      return kKindEffect;
  }
}

void Damaged(LibraryEntry& entry, std::string reason) {
  entry.state = kStateDamaged;
  entry.damage = std::move(reason);
}

// The dump's header and, for a voice, its parameter block; the reader's refusals as the file
// endpoint words them.
void ReadDumpFacts(std::FILE* file, LibraryEntry& entry) {
  FileByteReader reader(file);
  const DumpFileParse parse = ParseDumpFileHeader(reader);
  entry.oldStyle = parse.oldStyle;
  switch (parse.problem) {
    case DumpFileProblem::kCantReadHeader:
      return Damaged(entry, entry.size == 0
                                ? std::string(kCantReadFileHeaderText) + ": the file is empty"
                                : kCantReadFileHeaderText);
    case DumpFileProblem::kCantReadOldStyle:
      return Damaged(entry, kCantReadOldStyleText);
    case DumpFileProblem::kBadDataType: {
      char text[64];
      std::snprintf(text, sizeof text, kBadHeaderFormat, parse.header.dataType, parse.header.nb,
                    parse.header.nv);
      return Damaged(entry, text);
    }
    case DumpFileProblem::kShorterThanHeader:
      // The header's own fields were parsed, so kind and blocks are kept beside the damage.
      entry.kind = KindOfDataType(parse.header.dataType);
      entry.blocks = parse.header.totalBlocks;
      return Damaged(entry, std::string(kCantReadFileHeaderText) + ": the file ends after " +
                                std::to_string(parse.blocksInFile) + " of " +
                                std::to_string(parse.header.totalBlocks) + " blocks");
    case DumpFileProblem::kNone:
      break;
  }
  entry.kind = KindOfDataType(parse.header.dataType);
  entry.blocks = parse.header.totalBlocks;
  if (parse.header.dataType != kDataTypeVoice || parse.header.totalBlocks == 0)
    return;
  DumpBlock block{};
  if (!reader.ReadExactly(block.bytes.data(), block.bytes.size()))
    return Damaged(entry, kCantReadFileHeaderText);
  const VoiceParams params = ReadVoiceParams(block);
  entry.voiceName = params.name;
  entry.rate = params.sampleRate;
  entry.frames = params.frames;
  // The division is done in double: 9000 frames at 36000 make 0.25. A rate of 0 gives 0 seconds.
  entry.seconds = params.sampleRate > 0 ? double(params.frames) / params.sampleRate : 0.0;
}

// A WAV file as a Send reads it; one that a Send refuses but the audio library reads (another
// rate or width, for --resample) is described from its audio header.
void ReadWavFacts(const std::string& path, LibraryEntry& entry) {
  entry.kind = kKindWav;
  FileSummary summary;
  std::string refusal;
  if (ReadFileSummary(path, summary, refusal)) {
    entry.blocks = summary.header.totalBlocks;
    entry.rate = summary.sampleRate;
    entry.frames = summary.frames;
    entry.seconds = summary.Seconds();
    return;
  }
  // This way gives no block count: entry.blocks keeps the 0 set by ReadFileFacts.
  AudioInfo info;
  std::string audioError;
  if (AudioReadInfo(path, info, audioError)) {
    entry.rate = info.sampleRate;
    entry.frames = static_cast<uint32_t>(info.frames);
    entry.seconds = info.sampleRate > 0 ? double(info.frames) / info.sampleRate : 0.0;
    return;
  }
  // Neither reader took the file; the first one's refusal is the reason kept, not audioError.
  Damaged(entry, refusal);
}

}  // namespace

bool IsLibraryFileName(const std::string& path) {
  const std::string ext = LowerExtension(path);
  return ext == ".fzv" || ext == ".fzb" || ext == ".fzf" || ext == ".fze" || ext == ".wav";
}

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
  return PlainFileSizeAndTime(path, stamp.size, stamp.mtimeNs);
}

bool ReadFileFacts(const std::string& path, LibraryEntry& entry, std::vector<uint8_t>& buffer,
                   std::string& error) {
  entry.kind.clear();
  entry.oldStyle = false;
  entry.voiceName.clear();
  entry.rate = 0;
  entry.frames = 0;
  entry.seconds = 0;
  entry.blocks = 0;
  entry.state = kStateOk;
  entry.damage.clear();

  FileStamp stamp;
  if (!ReadFileStamp(path, stamp)) {
    error = std::strerror(ENOENT);
    return false;
  }
  std::FILE* file = OpenFileStream(path, "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  // The hash first, over every byte; what the file holds is read from the cache after it.
  buffer.resize(kReadSize);
  Sha256 hash;
  uint64_t total = 0;
  size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    hash.Update(buffer.data(), got);
    total += got;
  }
  // fread returns 0 at the end and on an error alike; without this check a partly read file would
  // be recorded under the hash of its first bytes.
  if (std::ferror(file)) {
    error = std::strerror(EIO);
    std::fclose(file);
    return false;
  }
  // The size is the count of bytes hashed, so it agrees with the hash, while the time dates from
  // before the read. ReadDumpFacts needs the size set by now to tell an empty file.
  entry.size = total;
  entry.mtimeNs = stamp.mtimeNs;
  entry.sha256 = Sha256Hex(hash.Finish());
  if (LowerExtension(path) == ".wav") {
    std::fclose(file);
    ReadWavFacts(path, entry);
  } else {
    // Hashing left the stream at its end; the header is parsed from the first byte.
    std::rewind(file);
    ReadDumpFacts(file, entry);
    std::fclose(file);
  }
  return true;
}
