// What a test measures of a recorded sound against what was played: where the sound lies, its
// pitch, gaps inside it, and how far it is from a reference.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The first and last samples louder than `level`; false when none is.
bool SoundSpan(const std::vector<float>& samples, float level, size_t& first, size_t& last);
// The frequency of a sine from its upward zero crossings between `first` and `last`.
double SineFrequency(const std::vector<float>& samples, size_t first, size_t last, double rate);
// The longest run of samples that are exactly 0 between `first` and `last`.
size_t LongestSilence(const std::vector<float>& samples, size_t first, size_t last);
// The signal-to-noise ratio in dB of `recorded` against `reference`, `recorded` moved by the lag
// (within ± maxLag of where their sounds start) that fits best, over the middle of the sound.
double SnrAgainst(const std::vector<float>& recorded, const std::vector<float>& reference,
                  size_t maxLag);
// A sound file's samples, one vector per channel, read with libsndfile.
std::vector<std::vector<float>> ReadChannels(const std::string& path, int* rate = nullptr);
