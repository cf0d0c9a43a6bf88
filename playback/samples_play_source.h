// Samples already in memory: the voice that a Send would make of an audio file, as the sampler
// will play it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "playback/play_source.h"

std::unique_ptr<PlaySource> MakeSamplesPlaySource(PlayFacts facts, std::vector<int16_t> samples);
