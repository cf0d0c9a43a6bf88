// A whole preparation, streamed: into a temporary 16-bit mono WAV file (what a transfer reads in
// place of the original file) or into a WAV file of the user's; and the lines that tell the user
// about it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/prepare_options.h"
#include "audio/voice_preparer.h"
#include "files/partial_file.h"
#include "files/prepared_source.h"

// The most frames a temporary file keeps: one wave block more than a voice can hold, so that a
// file far too long still reaches the WAV reader's refusal without being kept whole.
constexpr int64_t kMaxImageFrames = (65534 + 1) * 512;

// Into a temporary file of its own; report.writeFailed with strerror in `error` when it could not
// be written (a full disk).
bool PrepareTemporaryWav(const std::string& path, const PrepareOptions& options,
                         std::shared_ptr<PreparedWav>& wav, PrepareReport& report,
                         std::string& error);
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
