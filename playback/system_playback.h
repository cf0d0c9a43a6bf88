// The playback engine over the system's audio output, for the programs that play. On Linux it
// comes from the module tamblo-playback.so, loaded the first time one is asked for, so that no
// other command loads the audio systems' libraries (PulseAudio brings X11's) or the audio ones; a
// build without modules links it in.
#pragma once

#include <memory>
#include <string>

#include "playback/playback_engine.h"

class Clock;

// Null with the reason in `error` when the module cannot be loaded or the build has no audio
// output.
std::unique_ptr<PlaybackEngine> CreateSystemPlayback(Clock& clock, std::string& error);

// The module's one entry point; its name carries the version of the PlaybackEngine interface.
#define TAMBLO_PLAYBACK_ENTRY "TambloPlaybackV1"
extern "C" PlaybackEngine* TambloPlaybackV1(Clock* clock);
