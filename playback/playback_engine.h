// Playback as the front ends' application layer drives it: what plays of a file (or of the voice
// a Send would make of it), on which device, where it stands and how it ended. Standard types
// only: on Linux the engine lives in the module tamblo-playback.so (with the audio output and the
// audio libraries) and the program reaches it through this interface alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "playback/play_source.h"

class WakeSignal;
struct PrepareOptions;

enum class PlayState {
  kIdle,     // nothing started, or stopped by Stop
  kPlaying,  // the stream runs
  kEnded,    // the source played to its end (or as far as it holds)
  kGone,     // the device went away while it played
  kFailed,   // reading or resampling failed part-way
};

class PlaybackEngine {
 public:
  virtual ~PlaybackEngine() = default;
  // The audio system's name ("JACK", "ALSA", "WASAPI" ...), empty when there is none, and its
  // output devices.
  virtual std::string SystemName() = 0;
  virtual std::vector<AudioDevice> Devices() = 0;
  // Reads `path` (a dump file by the endpoint's rule, any other file as audio) and plays it from
  // `fromSeconds` on device `device` (-1: the default). False with the reason in `error`: the
  // file cannot be played (nothing is opened then), or the device cannot.
  virtual bool PlayFile(const std::string& path, double fromSeconds, int device,
                        std::string& error) = 0;
  // The voice a Send of the audio file `path` would make with `options`.
  virtual bool PlayPreparedVoice(const std::string& path, const PrepareOptions& options, int device,
                                 std::string& error) = 0;
  virtual void Stop() = 0;
  virtual PlayState State() const = 0;
  // Notified whenever the state changes.
  virtual WakeSignal& Changed() = 0;
  // Seconds into the source of what the device has been given.
  virtual double Position() const = 0;
  // What plays, from a successful start on.
  virtual PlayFacts Facts() const = 0;
  virtual std::string DeviceName() const = 0;
  virtual int OutputRate() const = 0;
  virtual uint64_t Underruns() const = 0;
  // After kEnded: where the source stopped short, if it did; after kGone or kFailed: why.
  virtual std::string Problem() const = 0;
};
