// The services from the module tamblo-system.so, found beside the program or in its private
// folder, opened the first time they are asked for.
#include <dlfcn.h>

#include "platform/system/program_folder.h"
#include "platform/system/system_services.h"

namespace {

constexpr const char* kModuleName = "tamblo-system.so";

SystemServices* Load(std::string& error) {
  const std::string path = FindPrivateFile(kModuleName, 0);
  if (path.empty()) {
    error = std::string("the system's MIDI backends and profile are not installed: no ") +
            kModuleName +
            " beside the program or in its folder " TAMBLO_PRIVATE_DIR_FROM_BIN
            "; reinstall tamblo, or use --simulator";
    return nullptr;
  }
  // Never closed: the libraries it brings run threads of their own until the process ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error =
        "the system's MIDI backends and profile could not be loaded: " + std::string(dlerror()) +
        "; reinstall tamblo, or use --simulator";
    return nullptr;
  }
  using Entry = SystemServices* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, TAMBLO_SYSTEM_SERVICES_ENTRY));
  if (!entry) {
    error = "\"" + path + "\" is not this build's module of the system's MIDI backends and " +
            "profile; reinstall tamblo, or use --simulator";
    return nullptr;
  }
  return entry();
}

}  // namespace

SystemServices* GetSystemServices(std::string& error) {
  static std::string loadError;
  static SystemServices* const services = Load(loadError);
  if (!services)
    error = loadError;
  return services;
}
