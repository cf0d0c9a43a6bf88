// A whole preparation: into an in-memory 16-bit mono WAV image (what a transfer reads in place of
// the original file) or streamed into a WAV file; and the lines that tell the user about it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/prepare_options.h"
#include "audio/voice_preparer.h"
#include "files/partial_file.h"

// The most frames an image keeps: one wave block more than a voice can hold, so that a file far
// too long still reaches the WAV reader's refusal without being kept whole.
constexpr int64_t kMaxImageFrames = (65534 + 1) * 512;

bool PrepareWavImage(const std::string& path, const PrepareOptions& options,
                     std::vector<uint8_t>& image, PrepareReport& report, std::string& error);
// Into an open partial file; report.writeFailed with strerror in `error` when writing failed.
bool PrepareWavFile(const std::string& path, const PrepareOptions& options, PartialFile& out,
                    PrepareReport& report, std::string& error);

// "\"PATH\" can't be read as audio: REASON"
std::string UnreadableAudioText(const std::string& path, const std::string& reason);
// "PATH: 44100 Hz stereo 24-bit WAV made into a 36000 Hz mono voice of 12345 frames (3.43 s)"
std::string PreparedText(const std::string& path, const PrepareReport& report,
                         const PrepareOptions& options);
// Empty when nothing was clipped.
std::string ClippedText(const std::string& path, const PrepareReport& report);
