// Audio files for the tests, made with sox or written sample by sample with libsndfile, and the
// measures the tests take of what comes out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/prepare_to_wav.h"
#include "files/prepared_source.h"

// Runs sox with `args` (after "sox"); false with its output in `error` when it failed.
bool RunSox(const std::string& args, std::string& error);

// Writes `frames` frames with libsndfile; `sample(frame, channel)` gives each value, full scale 1.
bool WriteAudio(const std::string& path, int format, int rate, int channels, int64_t frames,
                const std::function<double(int64_t, int)>& sample);

// The samples of a 16-bit mono WAV image or file (after its 44-byte header).
std::vector<int16_t> Wav16Samples(const std::vector<uint8_t>& wav);
// Every byte of a prepared WAV file, from its start.
std::vector<uint8_t> BytesOf(const PreparedWav& wav);
// PrepareTemporaryWav, and the bytes of what it made in `image`.
bool PrepareWavImage(const std::string& path, const PrepareOptions& options,
                     std::vector<uint8_t>& image, PrepareReport& report, std::string& error);
uint32_t Wav16Rate(const std::vector<uint8_t>& wav);

// The frequency of a sine, from its zero crossings over the middle of the signal.
double MeasuredFrequency(const std::vector<int16_t>& samples, double rate);
// The largest absolute sample.
int PeakOf(const std::vector<int16_t>& samples, size_t from = 0);
