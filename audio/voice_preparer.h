// An audio file made into the samples of a voice: read in blocks, one channel or the mix, at the
// sampler's rate, 16 bits (dithered where that loses bits). Nothing holds the whole file; the
// samples go to a sink as they are made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/audio_info.h"
#include "audio/prepare_options.h"

class VoiceSink {
 public:
  virtual ~VoiceSink() = default;
  // False stops the preparation (the sink has its reason).
  virtual bool Write(const int16_t* samples, size_t n) = 0;
};

struct PrepareReport {
  AudioInfo input;
  int64_t frames = 0;     // samples made at the target rate
  int64_t clipped = 0;    // samples that lay beyond full scale and were clipped
  int64_t nonFinite = 0;  // samples that were NaN or infinite, taken as 0
  double gain = 1.0;      // the scale --normalize chose; 1 otherwise
  bool dithered = false;
  bool writeFailed = false;  // the sink stopped it: the output could not be written
  bool cancelled = false;    // a cancel request stopped it between two pieces of the file
};

// Reads `path` and hands its prepared samples to `sink`. False with the reason in `error` (the
// file cannot be read, or the sink stopped: then `error` is empty and the sink knows why), or
// with report.cancelled when options.cancel was requested on the way.
bool PrepareVoice(const std::string& path, const PrepareOptions& options, VoiceSink& sink,
                  PrepareReport& report, std::string& error);
