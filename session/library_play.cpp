/*
 * Starts or stops a library entry on the shared playback and works out what the Library window
 * draws from it. The playback's origin tells whether the sound belongs to the library or to
 * another window.
 */
#include "session/library_play.h"

bool LibraryPlayOrStop(GuiPlayback& playback, const std::string& path, Profile* profile,
                       UserInterface& ui) {
  if (playback.Playing() && playback.Origin() == PlaybackOrigin::kLibrary) {
    playback.Stop();
    return false;
  }
  return playback.Play(path, profile, ui, PlaybackOrigin::kLibrary);
}

LibraryPlayView LibraryPlayShown(const GuiPlayback& playback, const PlaybackView& tick,
                                 const LibraryPlayView& before) {
  LibraryPlayView shown;
  if (playback.Origin() != PlaybackOrigin::kLibrary) {
    // Says "Stopped" once: the view returned here has `playing` false, so passing it back as
    // `before` leaves the status text empty.
    if (before.playing)
      shown.statusText = "Stopped";
    return shown;
  }
  shown.path = playback.PlayingPath();
  shown.playing = tick.playing;
  shown.playhead = tick.playing ? tick.playhead : -1.0;
  shown.statusText = tick.statusText;
  return shown;
}

double LibraryPlayheadFor(const LibraryPlayView& shown, const std::string& selectedPath) {
  return shown.playing && shown.path == selectedPath ? shown.playhead : -1.0;
}
