#include "audio/prepare_to_wav.h"

#include <cerrno>
#include <cstring>

#include "audio/voice_plan.h"
#include "audio/wav16.h"
#include "files/channels_text.h"
#include "platform/files/system_file.h"

bool PrepareTemporaryWav(const std::string& path, const PrepareOptions& options,
                         std::shared_ptr<PreparedWav>& wav, PrepareReport& report,
                         std::string& error) {
  wav.reset();
  AudioInfo info;
  if (!ReadAudioInfo(path, info, error))
    return false;
  auto made = std::make_shared<PreparedWav>(OpenTemporaryStream());
  if (!made->Stream()) {
    report.writeFailed = true;
    error = std::string("no temporary file could be made for the voice: ") + std::strerror(errno);
    return false;
  }
  Wav16StreamWriter sink(made->Stream(), options.targetRate, kMaxImageFrames);
  const bool prepared = PrepareVoice(path, options, sink, report, error);
  if (prepared && sink.Finish()) {
    wav = std::move(made);
    return true;
  }
  if (sink.Error() != 0) {
    report.writeFailed = true;
    error = "the voice could not be written to a temporary file: " +
            std::string(std::strerror(sink.Error()));
  }
  return false;
}

bool PrepareWavFile(const std::string& path, const PrepareOptions& options, PartialFile& out,
                    PrepareReport& report, std::string& error) {
  Wav16FileWriter sink(out, options.targetRate);
  const bool prepared = PrepareVoice(path, options, sink, report, error);
  if (prepared && sink.Finish())
    return true;
  if (sink.Failed()) {
    report.writeFailed = true;
    error = std::strerror(sink.Error());
  }
  return false;
}

std::string UnreadableAudioText(const std::string& path, const std::string& reason) {
  return "\"" + path + "\" can't be read as audio: " + reason;
}

std::string PreparedText(const std::string& path, const PrepareReport& report,
                         const PrepareOptions& options) {
  const AudioInfo& in = report.input;
  char text[512];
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
