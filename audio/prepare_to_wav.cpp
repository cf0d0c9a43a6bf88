/*
 * Runs PrepareVoice into a 16-bit WAV writer, over a temporary stream or over the caller's partial
 * file. A preparation succeeds only when PrepareVoice and then the writer's Finish both do. A
 * writer's error replaces `error` with the system's reason and sets report.writeFailed; otherwise
 * PrepareVoice's own error stands, which is empty after a cancel.
 */
#include "audio/prepare_to_wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "audio/voice_plan.h"
#include "audio/wav16.h"
#include "files/channels_text.h"
#include "platform/files/system_file.h"

namespace {
constexpr size_t kTemporaryBufferSize = 256 * 1024;
}  // namespace

bool PrepareTemporaryWav(const std::string& path, const PrepareOptions& options,
                         std::shared_ptr<PreparedWav>& wav, PrepareReport& report,
                         std::string& error) {
  // Cleared first, so that on every false return the caller holds no voice, not even one from an
  // earlier call.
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
  // Read a block at a time later: with the C library's own buffer (512 bytes on Windows) each
  // block would be several calls to the system.
  std::setvbuf(made->Stream(), nullptr, _IOFBF, kTemporaryBufferSize);
  Wav16StreamWriter sink(made->Stream(), options.targetRate, kMaxImageFrames);
  const bool prepared = PrepareVoice(path, options, sink, report, error);
  if (prepared && sink.Finish()) {
    wav = std::move(made);
    return true;
  }
  // PrepareVoice leaves `error` empty when the sink stops it, so the reason has to come from the
  // writer here.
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
