// Playback as every front end offers it: what plays (a file, or the voice the audio question would
// make), on which output device (stored in the profile like the MIDI choice), start and stop,
// where it is, the lines that say so and what the status bar shows. The command line waits on it;
// a GUI polls it from a timer and only draws what it says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/clock/clock.h"
#include "playback/playback_engine.h"

class Profile;
struct PrepareOptions;

// Profile entry (section "TAMBLO") of the chosen output device, by its name; empty or missing:
// the system's default.
inline constexpr const char* kProfileAudioOutName = "AUDIOOUTNAME";

std::string StoredAudioOutput(Profile* profile);
bool StoreAudioOutput(Profile* profile, const std::string& name);

// How a playback came to an end, for the front end to say and the command line to exit by.
enum class PlaybackEnd {
  kNone,     // still playing, or nothing played
  kEnded,    // played to its end (Problem() says where a short file stopped)
  kStopped,  // the user stopped it
  kGone,     // the device went away
  kFailed,
};

class PlaybackControl {
 public:
  // `engine` null: this build or system has no audio output, and every Play says so.
  explicit PlaybackControl(std::unique_ptr<PlaybackEngine> engine);
  ~PlaybackControl();

  // The device to play on: a name or index as --audio-out takes it, or a part of a name; empty:
  // the system's default (for JACK, its playback ports).
  void SetDevice(std::string wanted) { m_wanted = std::move(wanted); }
  const std::string& Device() const { return m_wanted; }
  std::vector<AudioDevice> Devices();
  std::string SystemName();

  // False with the message for the user in `error`: the file cannot be played, or there is no
  // output device.
  bool PlayFile(const std::string& path, double fromSeconds, std::string& error);
  // The voice the Send of an audio file with `options` would make.
  bool PlayPreparedVoice(const std::string& path, const PrepareOptions& options,
                         std::string& error);
  void Stop();

  // Looks at the player: once it has ended, the device is closed and End() says how. True while
  // it plays.
  bool Poll();
  bool IsPlaying() const { return m_playing; }
  PlaybackEnd End() const { return m_end; }
  // After kEnded: where a short file stopped; after kGone, kFailed: why.
  const std::string& Problem() const { return m_problem; }
  // Woken when the player's state changes; for a waiter with its own clock (the command line).
  WakeSignal& Changed();
  PlayState PlayerState() const;

  // "SINE: voice, 36000 Hz mono, 1.46 s"
  std::string WhatPlaysText() const;
  // A line that goes with it (how a bank's wave blocks play); empty for most.
  const std::string& NoteText() const { return m_facts.note; }
  // "playing on system at 48000 Hz"
  std::string PlayingOnText() const;
  // The device it plays (or played) on.
  std::string DeviceName() const;
  // "0:00.52 / 1.46 s"
  std::string ProgressText() const;
  // The status bar while it plays: "Playing SINE (voice, 36000 Hz), 0.52 s of 1.46 s"
  std::string StatusText() const;
  // Where the playhead stands, 0 to 1 of the whole source.
  double PlayheadFraction() const;
  double Position() const;
  double Length() const { return m_facts.Seconds(); }
  uint64_t Underruns() const;

 private:
  bool DeviceIndex(int& index, std::string& error);
  // After the engine started (or failed to): the facts of what plays.
  bool Started(bool ok, std::string& error);

  std::unique_ptr<PlaybackEngine> m_engine;
  WakeSignal m_noChanges;
  std::string m_wanted;
  PlayFacts m_facts;
  bool m_playing = false;
  PlaybackEnd m_end = PlaybackEnd::kNone;
  std::string m_problem;
};

// Text for the case of no device at all, the same in every front end.
inline constexpr const char* kNoAudioOutputText = "There is no audio output device to play on.";
