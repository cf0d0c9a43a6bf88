// What a dump file or WAV file holds, read by the same code as a Send reads it: the kind, the
// header's counts and style, and for a voice its name, rate, length and waveform. The GUI's view
// and tamblo info --picture show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/waveform_columns.h"
#include "transfer/dump_header.h"

struct FileSummary {
  std::string path;  // as the reader settled it (".fzb" appended to a name without ".")
  bool wav = false;
  bool oldStyle = false;
  DumpHeader header;
  // A voice (a voice dump, or a WAV file sent as one).
  bool voice = false;
  std::string voiceName;  // as it is shown (VoiceNameText)
  int32_t sampleRate = 0;
  uint32_t frames = 0;
  // Of at most `frames` samples, as many as the wave blocks hold; the samples are not kept.
  WaveformPeaks peaks;

  double Seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

class SourcePreparer;

// False with the reader's message (what a Send of the file would have shown, each message and
// note on a line of its own) in `error`. Shows
// nothing to the user. With a preparer, what it makes of the file is read, as a Send reads it.
bool ReadFileSummary(const std::string& path, FileSummary& summary, std::string& error,
                     SourcePreparer* preparer = nullptr);

// "voice", "bank", "full dump", "effect".
const char* DumpKindName(uint8_t dataType);
// "voice dump file", "full dump file": what a dump file of `dataType` is called.
std::string DumpFileKindText(uint8_t dataType);
// "a voice", "a bank", "a full dump", "an effect".
std::string DumpKindWithArticle(uint8_t dataType);
