// The options of send and convert that make any audio file into a voice at the sampler's rate
// (--resample, --channel, --normalize), and what the command line does with them.
#pragma once

class CancelRequest;

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/prepare_options.h"
#include "files/prepared_source.h"

struct AudioOptions {
  int32_t resample = 0;  // 0: send the file as it is
  std::string channel = "mix";
  bool normalize = false;

  bool Requested() const { return resample != 0; }
  PrepareOptions ToPrepare() const;
};

void AddAudioOptions(CLI::App* command, AudioOptions& options);

// With --resample, before anything is opened: reads and prepares `file` into a temporary WAV file
// (`wav`), and says on stderr what it became. kExitOk, or kExitFailed once the reason has been
// printed.
int PrepareVoiceFile(const std::string& file, const AudioOptions& options,
                     std::shared_ptr<PreparedWav>& wav, const CancelRequest* cancel = nullptr);

// Without --resample: the line that says a WAV file the transfer takes will not play as it sounds
// (a refused one is told about by the refusal itself). Empty when there is nothing to say.
std::string RateHintFor(const std::string& file);

// tamblo info on an audio file: "audio:" with what libsndfile reads, and a line for each rate
// the sampler plays saying what --resample makes of it. False (nothing printed) when libsndfile
// cannot read the file, with why in `error` when one is given.
bool PrintAudioDescription(const std::string& file, bool withFileLines,
                           std::string* error = nullptr);

// The whole preparation streamed into a 16-bit mono WAV file at `out` (put in place when done).
int PrepareToWavFile(const std::string& in, const std::string& out, const AudioOptions& options,
                     bool force, const CancelRequest* cancel = nullptr);

// The line after a convert that a signal stopped: which partial file went ("" when nothing had
// been written yet), and that the input is as it was.
void PrintConvertStopped(const std::string& in, const std::string& removedPartial);
// The line after a convert that failed once it had written part of its file, which is removed:
// the part is of no use, and the input is there to convert again.
void PrintConvertFailed(const std::string& in, const std::string& removedPartial);
