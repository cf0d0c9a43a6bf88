// A build without modules (Windows among them): the engine and the RtAudio output are in the
// program itself.
#include "platform/audio/rtaudio_output.h"
#include "playback/player_engine.h"
#include "playback/system_playback.h"

std::unique_ptr<PlaybackEngine> CreateSystemPlayback(Clock& clock, std::string&) {
  return MakePlaybackEngine(CreateRtAudioOutput(), clock);
}
