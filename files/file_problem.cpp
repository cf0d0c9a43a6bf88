#include "files/file_problem.h"

#include <cstdint>
#include <cstring>

#include "platform/discard_status.h"
#include "platform/files/system_file.h"
#include "platform/ui/user_interface.h"

namespace {

// Files that are sometimes named .wav, told by their first bytes.
struct OtherFormat {
  size_t offset;
  const char* magic;
  const char* name;
  bool audio = true;  // made into a voice, it can be sent
};
constexpr OtherFormat kOtherFormats[] = {
    {0, "fLaC", "a FLAC file"},
    {8, "AIFF", "an AIFF file"},
    {8, "AIFC", "an AIFF-C file"},
    {0, "OggS", "an Ogg file"},
    {0, "ID3", "an MP3 file"},
    {0, "caff", "a CAF file"},
    {8, "W64 ", "a Wave64 file"},
    {0, "RF64", "an RF64 file"},
    {0, "MThd", "a MIDI file", false},
    // What is sometimes renamed to an audio file's name by mistake.
    {0, "\x89PNG", "a PNG picture", false},
    {0, "\xFF\xD8\xFF", "a JPEG picture", false},
    {0, "GIF8", "a GIF picture", false},
    {0, "%PDF", "a PDF document", false},
};
constexpr size_t kSniffSize = 12;

}  // namespace

std::string FileProblemNote(const std::string& path, int error) {
  return FileProblemNote(path, std::string(std::strerror(error)));
}

std::string FileProblemNote(const std::string& path, const std::string& reason) {
  return "\"" + path + "\": " + reason;
}

void ShowFileProblem(UserInterface& ui, const std::string& text, const std::string& note) {
  ui.Show(UserMessage(MessageKind::kFileProblem, text, note));
}

std::string DescribeUnreadableFile(std::FILE* file, const char* wanted, bool* audio) {
  if (audio)
    *audio = false;
  if (!file)
    return "";
  if (PlainFileSize(file) == uint64_t{0})
    return "the file is empty";

  const int64_t position = StreamPosition(file);
  uint8_t start[kSniffSize] = {};
  size_t got = 0;
  if (position >= 0 && SeekStream(file, 0, SEEK_SET))
    got = std::fread(start, 1, kSniffSize, file);
  // The file has been refused: nothing reads it after this look at its first bytes.
  if (position >= 0)
    DiscardStatus(SeekStream(file, position, SEEK_SET));
  for (const OtherFormat& format : kOtherFormats) {
    const size_t length = std::strlen(format.magic);
    if (got >= format.offset + length &&
        std::memcmp(start + format.offset, format.magic, length) == 0) {
      if (audio)
        *audio = format.audio;
      return std::string("this is ") + format.name + ", not " + wanted;
    }
  }
  // An MP3 file without an ID3 tag begins with the sync word of its first frame (after a JPEG
  // picture's start, which looks like one).
  if (got >= 2 && start[0] == 0xFF && (start[1] & 0xE0) == 0xE0) {
    if (audio)
      *audio = true;
    return std::string("this is an MP3 file, not ") + wanted;
  }
  return "";
}

void ShowUnreadableFile(UserInterface& ui, const char* text, std::FILE* file,
                        const std::string& path, const char* wanted, const std::string& otherwise) {
  const std::string what = DescribeUnreadableFile(file, wanted);
  if (!what.empty())
    ShowFileProblem(ui, text, FileProblemNote(path, what));
  else if (!otherwise.empty())
    ShowFileProblem(ui, text, FileProblemNote(path, otherwise));
  else
    ShowFileProblem(ui, text);
}
