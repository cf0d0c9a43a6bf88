// Play/Stop in the Library window: the selected entry plays through the main window's playback
// (the same device, one playback at a time), and the window draws its own button, status line and
// playhead from what that playback says.
#pragma once

#include <string>

#include "session/gui_playback.h"

class Profile;
class UserInterface;

// What the Library window draws after a tick of the playback.
struct LibraryPlayView {
  // One of the library's entries plays: the button says "Stop".
  bool playing = false;
  // The file that plays (or last played) from the library.
  std::string path;
  // Over the waveform of `path`, 0 to 1; negative: none is drawn.
  double playhead = -1.0;
  // The window's status line; empty: leave it as it is.
  std::string statusText;
};

inline constexpr const char* kLibraryPlayText = "&Play";
inline constexpr const char* kLibraryStopText = "S&top";

// The button (and Space on the table): stops what the library plays; otherwise plays `path`, and
// whatever else plays stops first. A failure is said through `ui`. True when `path` plays now.
bool LibraryPlayOrStop(GuiPlayback& playback, const std::string& path, Profile* profile,
                       UserInterface& ui);

// What the window shows of `tick` (GuiPlayback::Tick's result, which the main window also draws).
// `before`: what it showed last, so that an entry's playback stopped by the main window's Play
// does not stay "Playing ..." in the window.
LibraryPlayView LibraryPlayShown(const GuiPlayback& playback, const PlaybackView& tick,
                                 const LibraryPlayView& before);

// The playhead to draw over the waveform of the entry at `selectedPath`: only that of the file
// that plays.
double LibraryPlayheadFor(const LibraryPlayView& shown, const std::string& selectedPath);
