// Any audio file libsndfile reads (a voice stored as WAV among them), at its own rate, every
// channel as it stands.
#pragma once

#include <memory>
#include <string>

#include "playback/play_source.h"

// Null with the reason in `error`, in words about the file.
std::unique_ptr<PlaySource> OpenSoundFilePlaySource(const std::string& path, std::string& error);
