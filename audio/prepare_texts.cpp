/*
 * Builds the lines that tell the user about a preparation: why a file can't be read, what was made
 * of it, and how many samples were clipped.
 */
#include <cstdio>

#include "audio/prepare_to_wav.h"
#include "files/channels_text.h"

std::string UnreadableAudioText(const std::string& path, const std::string& reason) {
  return "\"" + path + "\" can't be read as audio: " + reason;
}

std::string PreparedText(const std::string& path, const PrepareReport& report,
                         const PrepareOptions& options) {
  const AudioInfo& in = report.input;
  // snprintf cuts the line at 511 characters; the note on non-finite samples is appended to a
  // std::string afterwards, so it stays whole.
  char text[512];
  // The seconds are counted at the target rate, because report.frames counts resampled frames:
  // 90000 frames at 36000 Hz give 2.50 s.
  std::snprintf(text, sizeof text,
                "%s: %d Hz %s %s %s made into a %d Hz mono voice of %lld frames (%.2f s)%s",
                path.c_str(), static_cast<int>(in.sampleRate), ChannelsText(in.channels).c_str(),
                in.encoding.c_str(), in.container.c_str(), static_cast<int>(options.targetRate),
                static_cast<long long>(report.frames),
                static_cast<double>(report.frames) / options.targetRate,
                options.normalize ? ", normalized" : "");
  std::string line = text;
  if (report.nonFinite > 0)
    line += ", " + std::to_string(report.nonFinite) +
            (report.nonFinite == 1 ? " sample that was no number (NaN or infinity) taken as 0"
                                   : " samples that were no number (NaN or infinity) taken as 0");
  return line;
}

std::string ClippedText(const std::string& path, const PrepareReport& report) {
  if (report.clipped == 0)
    return "";
  return path + ": " + std::to_string(report.clipped) +
         " samples beyond full scale were clipped; --normalize scales the voice to fit instead";
}
