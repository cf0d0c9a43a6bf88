// The system's audio output through RtAudio: JACK, PulseAudio or ALSA on Linux (the first of them
// that has a device), WASAPI or DirectSound on Windows.
#pragma once

#include <memory>

#include "platform/audio/audio_output.h"

std::unique_ptr<AudioOutput> CreateRtAudioOutput();
