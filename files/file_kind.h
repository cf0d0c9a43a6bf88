// What a path names, told by its extension: the rule the file endpoint reads by, said once for
// every caller, and the other rule the audio question goes by.
#pragma once

#include <string>

enum class FileKind {
  kDumpFile,     // .fzf, .fzb, .fzv, .fze, and a name without "." (read as .fzb)
  kWavFile,      // .wav
  kFzpFile,      // .fzp: a kind of the sampler's that this program does not read
  kUnsupported,  // anything else: the endpoint refuses it by its type
};

// The endpoint's rule: the extension from the first "." of the file's own name on, as typed
// ("take.2.wav" is of the unsupported type "2.wav").
FileKind FileKindOf(const std::string& path);

// The audio question's rule: whether the extension after the last "." of the file's own name, in
// any case, is one of the audio files libsndfile reads ("Take.2.FLAC" is one).
bool NamesAudioFile(const std::string& path);
// Of those, a WAV file by the same rule: one the endpoint may take as it is.
bool NamesWavAudioFile(const std::string& path);

// The file's own name with its extension in lower case ("PIANO.fzv" for ".../PIANO.FZV") when
// only its letter case keeps the endpoint from reading it; empty otherwise.
std::string LowerCaseExtensionName(const std::string& path);
