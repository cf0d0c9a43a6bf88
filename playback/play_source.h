// What plays: frames at the source's own rate, read piece by piece on the decoding thread, with
// what the player says about it before it starts and after it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct PlayFacts {
  std::string name;  // the voice's name, or the file's own name
  std::string kind;  // "voice", "bank", "full dump", "WAV file", "FLAC file", ...
  int rate = 0;
  int channels = 1;
  int64_t frames = 0;  // the length it declares
  // A line that goes with it, e.g. how a bank's wave blocks play; empty for most.
  std::string note;

  double Seconds() const { return rate > 0 ? double(frames) / rate : 0.0; }
};

class PlaySource {
 public:
  virtual ~PlaySource() = default;
  virtual const PlayFacts& Facts() const = 0;
  // Moves to `frame` (clamped to the length); false when the source cannot move there.
  virtual bool Seek(int64_t frame) = 0;
  // Up to `frames` interleaved frames of Facts().channels samples, full scale 1; 0 at the end.
  virtual size_t Read(float* out, size_t frames) = 0;
  // Once Read has given 0: empty when the source ended where it should; else where it stopped
  // and why ("the file ends after 1.20 s of its 2.00 s").
  virtual std::string StopProblem() const = 0;
};

// "1.25 s", or "1:02.5" from a minute on: how the player says a time.
inline std::string SecondsText(double seconds) {
  char text[32];
  if (seconds < 60.0) {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  } else {
    const int minutes = static_cast<int>(seconds / 60.0);
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, seconds - 60.0 * minutes);
  }
  return text;
}
