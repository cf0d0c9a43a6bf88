/*
 * Sorts paths by extension text alone, without opening a file. FileKindOf takes the extension
 * NameToRead finds, letter case included, while the audio questions compare a lowered extension
 * after the last ".". LowerCaseExtensionName applies FileKindOf twice, to the name as typed and to
 * a lowered copy.
 */
#include "files/file_kind.h"

#include <cctype>

#include "files/file_naming.h"

namespace {

// The extension after the last "." of the file's own name, in lower case; empty when none.
std::string LastExtension(const std::string& path) {
  const std::string name = path.substr(FileNameStart(path));
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return "";
  std::string extension = name.substr(dot + 1);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which bytes of a UTF-8 name can be.
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

FileKind FileKindOf(const std::string& path) {
  const std::string extension = NameToRead(path).extension;
  for (const char* dump : {"fzf", "fzb", "fzv", "fze"})
    if (extension == dump)
      return FileKind::kDumpFile;
  if (extension == "wav")
    return FileKind::kWavFile;
  if (extension == "fzp")
    return FileKind::kFzpFile;
  return FileKind::kUnsupported;
}

bool NamesAudioFile(const std::string& path) {
  const std::string extension = LastExtension(path);
  for (const char* audio : {"wav", "aif", "aiff", "flac", "ogg", "mp3"})
    if (extension == audio)
      return true;
  return false;
}

bool NamesWavAudioFile(const std::string& path) {
  return LastExtension(path) == "wav";
}

std::string LowerCaseExtensionName(const std::string& path) {
  if (FileKindOf(path) != FileKind::kUnsupported)
    return "";
  const std::string name = path.substr(FileNameStart(path));
  const size_t dot = name.find('.');
  if (dot == std::string::npos)
    return "";
  // Lowering starts at the first ".", so "A.B.WAV" becomes "A.b.wav", whose extension "b.wav" is
  // still unsupported, and the result is empty.
  std::string lowered = name;
  for (size_t i = dot; i < lowered.size(); ++i)
    lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[i])));
  const FileKind kind = FileKindOf(lowered);
  // ".FZP" gives an empty result too.
  return kind == FileKind::kDumpFile || kind == FileKind::kWavFile ? lowered : "";
}
