// The engine itself: the calls of audio/, made through the interface.
#include "audio/audio_engine.h"
#include "audio/prepare_to_wav.h"

namespace {

// Holds no state: each call goes straight to its counterpart in audio/prepare_to_wav.h, and the
// result and error text come back unchanged.
class LinkedAudioEngine : public AudioEngine {
 public:
  bool ReadInfo(const std::string& path, AudioInfo& info, std::string& error) override {
    return ReadAudioInfo(path, info, error);
  }
  bool PrepareTemporary(const std::string& path, const PrepareOptions& options,
                        std::shared_ptr<PreparedWav>& wav, PrepareReport& report,
                        std::string& error) override {
    return PrepareTemporaryWav(path, options, wav, report, error);
  }
  bool PrepareFile(const std::string& path, const PrepareOptions& options, PartialFile& out,
                   PrepareReport& report, std::string& error) override {
    return PrepareWavFile(path, options, out, report, error);
  }
};

}  // namespace

AudioEngine* LinkedAudioEngineInstance() {
  // Built on the first call and shared by all callers, who must not delete it.
  static LinkedAudioEngine engine;
  return &engine;
}

#ifdef TAMBLO_AUDIO_MODULE
// C linkage keeps the name unmangled, so that it matches TAMBLO_AUDIO_ENGINE_ENTRY; default
// visibility exports it even if the module hides its other symbols.
extern "C" __attribute__((visibility("default"))) AudioEngine* TambloAudioEngine() {
  return LinkedAudioEngineInstance();
}
#endif
