/*
 * Forwards each request to the engine from GetAudioEngine, which is loaded on the first request;
 * without an engine the call returns false with the load error already in `error`, and later calls
 * get that same error without another attempt.
 */
#include "audio/audio_engine.h"

bool AudioReadInfo(const std::string& path, AudioInfo& info, std::string& error) {
  AudioEngine* engine = GetAudioEngine(error);
  return engine && engine->ReadInfo(path, info, error);
}

bool AudioPrepareTemporaryWav(const std::string& path, const PrepareOptions& options,
                              std::shared_ptr<PreparedWav>& wav, PrepareReport& report,
                              std::string& error) {
  AudioEngine* engine = GetAudioEngine(error);
  return engine && engine->PrepareTemporary(path, options, wav, report, error);
}

bool AudioPrepareWavFile(const std::string& path, const PrepareOptions& options, PartialFile& out,
                         PrepareReport& report, std::string& error) {
  AudioEngine* engine = GetAudioEngine(error);
  return engine && engine->PrepareFile(path, options, out, report, error);
}
