// The playback engine from the module tamblo-playback.so, found beside the program or in its
// private folder, opened the first time one is asked for.
#include <dlfcn.h>

#include "platform/system/program_folder.h"
#include "playback/system_playback.h"

namespace {
constexpr const char* kModuleName = "tamblo-playback.so";
}

std::unique_ptr<PlaybackEngine> CreateSystemPlayback(Clock& clock, std::string& error) {
  using Entry = PlaybackEngine* (*)(Clock*);
  static std::string loadError;
  static const Entry entry = []() -> Entry {
    const std::string path = FindPrivateFile(kModuleName, 0);
    if (path.empty()) {
      loadError = std::string("playback is not installed: no ") + kModuleName +
                  " beside the program or in its folder " TAMBLO_PRIVATE_DIR_FROM_BIN
                  "; reinstall tamblo";
      return nullptr;
    }
    // Never closed: the audio systems' libraries run threads of their own.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      loadError = "playback could not be loaded: " + std::string(dlerror()) + "; reinstall tamblo";
      return nullptr;
    }
    const auto found = reinterpret_cast<Entry>(dlsym(module, TAMBLO_PLAYBACK_ENTRY));
    if (!found)
      loadError = "\"" + path + "\" is not this build's playback module; reinstall tamblo";
    return found;
  }();
  if (!entry) {
    error = loadError;
    return nullptr;
  }
  return std::unique_ptr<PlaybackEngine>(entry(&clock));
}
