#include "audio/sound_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "audio/sound_file_open.h"
#include "files/byte_reader.h"
#include "files/path_checks.h"
#include "files/wav_format_damage.h"
#include "files/wav_parser.h"
#include "platform/files/system_file.h"

namespace {

constexpr size_t kSniffSize = 12;

struct FileStart {
  uint8_t bytes[kSniffSize] = {};
  size_t size = 0;

  bool Is(size_t offset, const char* magic) const {
    const size_t length = std::strlen(magic);
    return size >= offset + length && std::memcmp(bytes + offset, magic, length) == 0;
  }
  // An ID3 tag, or the sync word of an MPEG audio frame: what libsndfile hands to libmpg123.
  bool LooksLikeMpeg() const {
    return Is(0, "ID3") || (size >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0);
  }
  bool IsRiffWave() const { return Is(0, "RIFF") && Is(8, "WAVE"); }
};

// Files that libmpg123 can take for MPEG audio when it searches past their start for a frame
// (a picture renamed .mp3), told by their first bytes.
struct NotAudio {
  const char* magic;
  const char* name;
};
constexpr NotAudio kNotAudio[] = {
    {"\x89PNG", "a PNG picture"},
    {"\xFF\xD8\xFF", "a JPEG picture"},
    {"GIF8", "a GIF picture"},
    {"%PDF", "a PDF document"},
    {"PK\x03\x04", "a ZIP archive"},
    {"\x7F"
     "ELF",
     "a program"},
};

// Why a file that libsndfile opened as MPEG audio is not taken as such: it does not begin as an
// MPEG stream does (an ID3 tag or a frame), and what it begins as is no audio at all. Empty when
// it is taken.
std::string NotMpegProblem(const FileStart& start) {
  if (start.LooksLikeMpeg())
    return "";
  for (const NotAudio& other : kNotAudio)
    if (start.Is(0, other.magic))
      return std::string("this is ") + other.name + ", not audio";
  return "";
}

// What in a RIFF WAVE file's header keeps libsndfile from it, as the program's own WAV reader
// sees it. Empty when the header looks sound.
std::string WavDamage(const std::string& path) {
  std::FILE* stream = OpenFileStream(path, "rb");
  if (!stream)
    return "";
  if (!SpecialStreamKind(stream).empty()) {
    std::fclose(stream);
    return "";
  }
  FileByteReader reader(stream);
  const WavParse parse = ParseWavHeader(reader);
  std::fclose(stream);
  return WavHeaderDamage(parse);
}

std::string OpenProblem(const std::string& path, const FileStart& start, int code) {
  if (start.IsRiffWave())
    if (std::string damage = WavDamage(path); !damage.empty())
      return damage;
  if (start.LooksLikeMpeg())
    return "it begins like MPEG audio, but no MPEG frame in it can be decoded: it is damaged, or "
           "not audio at all";
  switch (code) {
    case SF_ERR_UNRECOGNISED_FORMAT:
      return "it is in no audio format this program reads (WAV, AIFF, FLAC, Ogg, MP3 and others)";
    case SF_ERR_SYSTEM:
      return "the system could not read it";
    case SF_ERR_MALFORMED_FILE:
      return "its header is damaged";
    case SF_ERR_UNSUPPORTED_ENCODING:
      return "its samples are in an encoding this program cannot decode";
    default:
      return "its header is damaged, or in a form this program cannot read";
  }
}

}  // namespace

SoundFile::SoundFile(const std::string& path) {
  FileStart start;
  std::FILE* stream = OpenFileStream(path, "rb");
  if (!stream) {
    m_problem = std::strerror(errno);
    return;
  }
  // libsndfile would wait on a pipe's writer, or read a device for ever.
  if (const std::string kind = SpecialStreamKind(stream); !kind.empty()) {
    std::fclose(stream);
    m_problem = "it is " + kind +
                ", not a regular file: what it holds has no size that can be known, so it is not "
                "read";
    return;
  }
  start.size = std::fread(start.bytes, 1, kSniffSize, stream);
  // A folder opens, and its first read fails.
  const int readError = std::ferror(stream) ? errno : 0;
  std::fclose(stream);
  if (readError != 0) {
    m_problem = std::strerror(readError);
    return;
  }
  if (start.size == 0) {
    m_problem = "the file is empty";
    return;
  }
  // libmpg123 also speaks while it searches another file for a frame.
  if (start.LooksLikeMpeg() || !NotMpegProblem(start).empty())
    m_quiet.emplace();
  m_file = OpenSoundFile(path, m_info);
  if (!m_file) {
    const int code = sf_error(nullptr);
    m_quiet.reset();
    m_problem = OpenProblem(path, start, code);
    return;
  }
  if ((m_info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
    if (std::string notMpeg = NotMpegProblem(start); !notMpeg.empty()) {
      sf_close(m_file);
      m_file = nullptr;
      m_quiet.reset();
      m_problem = std::move(notMpeg);
      return;
    }
    if (!m_quiet)
      m_quiet.emplace();
  } else {
    m_quiet.reset();
  }
}

SoundFile::~SoundFile() {
  if (m_file)
    sf_close(m_file);
}

std::string SoundFile::ReadProblem() const {
  if (sf_error(m_file) == SF_ERR_MALFORMED_FILE)
    return "its samples are damaged part-way through";
  return "it could not be read to its end: its samples are damaged part-way through";
}
