/*
 * Builds the path of a received dump in two steps: a stem, from the voice's name or from the kind
 * and time, then the first path in the folder that nothing occupies. No state is kept and nothing
 * is created here, so a path stays free only until someone takes it.
 */
#include "session/archive_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "files/file_naming.h"
#include "files/path_checks.h"
#include "files/voice_name.h"
#include "platform/files/system_file.h"

namespace {

// Bytes from 0x80 up pass, which keeps the UTF-8 sequences whole.
bool CannotBeInAFileName(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte < 0x20 || byte == 0x7F ||
         std::string_view("/\\:*?\"<>|.").find(c) != std::string::npos;
}

// Windows keeps these names for devices, with any extension.
bool IsDeviceName(const std::string& stem) {
  std::string upper;
  for (const char c : stem)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* name : kNames)
    if (upper == name)
      return true;
  // The length is tested before upper[3] is read; "COM0" and "COM10" are not matched.
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

std::string VoiceFileStem(const uint8_t* nameBytes, size_t size) {
  // Read as the views read it, so that the file is named as its voice is shown.
  std::string name = VoiceNameUtf8(nameBytes, size);
  for (char& c : name)
    if (CannotBeInAFileName(c))
      c = '_';
  // Trimmed before the two tests below: "CON  " becomes "CON" and then "CON_", and a name of
  // spaces alone becomes "voice".
  while (!name.empty() && name.back() == ' ')
    name.pop_back();
  if (name.empty())
    return "voice";
  if (IsDeviceName(name))
    name += '_';
  return name;
}

std::string KindFileStem(uint8_t dataType, const std::tm& arrived) {
  static const char* const kKinds[] = {"full", "voice", "bank", "effect"};
  const char* kind = dataType < 4 ? kKinds[dataType] : "dump";
  char when[80];
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 give 2027-01. Dashes part the time
  // because Windows allows no colon in a file name.
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d-%02d-%02d", arrived.tm_year + 1900,
                arrived.tm_mon + 1, arrived.tm_mday, arrived.tm_hour, arrived.tm_min,
                arrived.tm_sec);
  return std::string(kind) + " " + when;
}

const char* ArchiveExtension(uint8_t dataType) {
  static const char* const kExtensions[] = {".fzf", ".fzv", ".fzb", ".fze"};
  return dataType < 4 ? kExtensions[dataType] : ".fzb";
}

std::string FreeArchivePath(const std::string& folder, const std::string& stem,
                            const std::string& extension) {
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
    prefix += '/';
  // With PIANO.fzv there and a partial file for PIANO-1.fzv, the answer is PIANO-2.fzv.
  for (int n = 0;; ++n) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "-" + a string.
    std::string path = prefix + stem;
    if (n != 0) {
      path += '-';
      path += std::to_string(n);
    }
    path += extension;
    if (!SomethingIsAt(path) && !SomethingIsAt(PartialNameOf(path)))
      return path;
  }
}
