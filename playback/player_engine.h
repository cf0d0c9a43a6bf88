// The engine behind PlaybackEngine: the player over an audio output, with the sources of
// playback/open_play_source.h.
#pragma once

#include <memory>

#include "platform/audio/audio_output.h"
#include "playback/playback_engine.h"

class Clock;

// `output` null: an output with no device, so that every play says there is none.
std::unique_ptr<PlaybackEngine> MakePlaybackEngine(std::unique_ptr<AudioOutput> output,
                                                   Clock& clock);
