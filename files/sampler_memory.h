// What the sampler can hold: its memory for voices, and the word a voice larger than it gets.
#pragma once

#include <cstdint>
#include <string>

// The sampler's memory for voices: 1 MB, 1024 wave blocks of 512 16-bit samples (1 KB each).
inline constexpr uint32_t kSamplerMemoryBlocks = 1024;

// How many times the sampler's memory `waveBlocks` come to.
double TimesSamplerMemory(int64_t waveBlocks);

// "10547 KB of samples: 10.3 times the sampler's memory (1024 KB), more than it can hold";
// empty when `waveBlocks` fit in it.
std::string MemoryExcessText(int64_t waveBlocks);
