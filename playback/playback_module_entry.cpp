// The playback module's entry point, by which the loader finds the engine over RtAudio.
#include "platform/audio/rtaudio_output.h"
#include "playback/player_engine.h"
#include "playback/system_playback.h"

extern "C" __attribute__((visibility("default"))) PlaybackEngine* TambloPlaybackV1(Clock* clock) {
  return MakePlaybackEngine(CreateRtAudioOutput(), *clock).release();
}
