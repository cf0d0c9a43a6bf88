// A build without the system's audio output: nothing to play on.
#include "playback/system_playback.h"

std::unique_ptr<PlaybackEngine> CreateSystemPlayback(Clock&, std::string& error) {
  error = "this build of tamblo has no audio output";
  return nullptr;
}
