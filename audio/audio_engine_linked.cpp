// The engine linked into the program (Windows, or a build without modules).
#include "audio/audio_engine.h"

AudioEngine* LinkedAudioEngineInstance();

AudioEngine* GetAudioEngine(std::string&) {
  return LinkedAudioEngineInstance();
}
