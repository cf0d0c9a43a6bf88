// Playback in a GUI, the same in every GUI: View > Play plays the file the view shows, Stop (or a
// transfer that starts) ends it, the Send's audio question listens to the voice it would make;
// while it plays the view's playhead moves and the status bar says what plays; a failure is said
// in a message box. The output device is chosen in the "Audio Output" dialog, whose choices and
// OK are worked out here. A front end calls Tick from a timer while Playing() and draws the
// result.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/playback_control.h"

class Profile;
class UserInterface;
struct PrepareOptions;

// What a front end draws after each Tick.
struct PlaybackView {
  bool playing = false;
  // Where the playhead stands over the waveform, 0 to 1; negative: none is drawn.
  double playhead = -1.0;
  // The status bar's text; empty: leave the status bar as it is.
  std::string statusText;
};

// The "Audio Output" dialog's list: the system's default first, then every device by name.
struct AudioOutputChoices {
  std::vector<std::string> names;
  size_t chosen = 0;
  // Under the list: which system the devices are of, or that there is none.
  std::string note;
};

// Which window started what plays: each draws its own playhead and button.
enum class PlaybackOrigin { kView, kLibrary };

inline constexpr const char* kDefaultAudioOutputName = "(the system's default output)";

class GuiPlayback {
 public:
  // `engine` null: no audio output, and Play says so in a box. The `profile` the calls take (may
  // be null) keeps the choice of device.
  explicit GuiPlayback(std::unique_ptr<PlaybackEngine> engine);

  // Plays `path` (the file the view shows); a failure is shown through `ui`. True when it plays.
  bool Play(const std::string& path, Profile* profile, UserInterface& ui,
            PlaybackOrigin origin = PlaybackOrigin::kView);
  // The audio question's Listen: the voice the Send would make of `path` with `options`.
  bool Listen(const std::string& path, const PrepareOptions& options, Profile* profile,
              UserInterface& ui);
  // Stops what plays (the Stop command, a transfer about to start, the window closing).
  void Stop();
  bool Playing() const { return m_control.IsPlaying(); }

  // Looks at what plays: the playhead and the status bar while it plays; once it has ended, what
  // the status bar says then (and a box, through `ui`, when the device went away), once: later
  // ticks, the one that runs while that box is up included, say nothing.
  PlaybackView Tick(UserInterface& ui);

  AudioOutputChoices Choices(Profile* profile);
  // The dialog's OK with the list's entry `index`: stored in the profile. False when it could
  // not be stored (there is no profile, or it refused the entry).
  bool Choose(Profile* profile, const AudioOutputChoices& choices, size_t index);

  PlaybackControl& Control() { return m_control; }
  // Who started the last playback, and the file it plays (empty for a Listen).
  PlaybackOrigin Origin() const { return m_origin; }
  const std::string& PlayingPath() const { return m_path; }

 private:
  bool Started(bool ok, const std::string& error, UserInterface& ui);

  PlaybackControl m_control;
  bool m_endSaid = true;
  PlaybackOrigin m_origin = PlaybackOrigin::kView;
  std::string m_path;
};
