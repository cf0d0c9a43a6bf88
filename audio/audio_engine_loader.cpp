// The engine from the module tamblo-audio.so, found beside the program or in its private folder,
// loaded the first time it is asked for.
#include <dlfcn.h>

#include "audio/audio_engine.h"
#include "platform/system/program_folder.h"

namespace {

constexpr const char* kModuleName = "tamblo-audio.so";

AudioEngine* Load(std::string& error) {
  const std::string path = FindPrivateFile(kModuleName, 0);
  if (path.empty()) {
    error = std::string("the audio libraries are not installed: no ") + kModuleName +
            " beside the program or in its folder " TAMBLO_PRIVATE_DIR_FROM_BIN
            "; reinstall tamblo";
    return nullptr;
  }
  // Never closed: what it made (a prepared voice) may outlive any one call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error =
        "the audio libraries could not be loaded: " + std::string(dlerror()) + "; reinstall tamblo";
    return nullptr;
  }
  using Entry = AudioEngine* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, TAMBLO_AUDIO_ENGINE_ENTRY));
  if (!entry) {
    error = "\"" + path + "\" is not this build's module of the audio libraries; reinstall tamblo";
    return nullptr;
  }
  return entry();
}

}  // namespace

AudioEngine* GetAudioEngine(std::string& error) {
  static std::string loadError;
  static AudioEngine* const engine = Load(loadError);
  if (!engine)
    error = loadError;
  return engine;
}
