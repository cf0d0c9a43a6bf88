// What reads audio files and makes voices of them (libsndfile and soxr), behind one small
// interface: on Linux in the module tamblo-audio.so, loaded the first time a command reads audio,
// so that a command that reads none starts without those libraries; linked in elsewhere.
#pragma once

#include <memory>
#include <string>

#include "audio/audio_info.h"
#include "audio/prepare_options.h"
#include "audio/voice_preparer.h"
#include "files/partial_file.h"
#include "files/prepared_source.h"

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;
  // ReadAudioInfo, PrepareTemporaryWav and PrepareWavFile (audio/prepare_to_wav.h).
  virtual bool ReadInfo(const std::string& path, AudioInfo& info, std::string& error) = 0;
  virtual bool PrepareTemporary(const std::string& path, const PrepareOptions& options,
                                std::shared_ptr<PreparedWav>& wav, PrepareReport& report,
                                std::string& error) = 0;
  virtual bool PrepareFile(const std::string& path, const PrepareOptions& options, PartialFile& out,
                           PrepareReport& report, std::string& error) = 0;
};

// The engine, loaded on the first call; null with the reason in `error` when it cannot be.
AudioEngine* GetAudioEngine(std::string& error);

// The engine's calls for the program's front ends, each loading the engine first: false with the
// reason in `error` when it cannot be loaded, as when the file cannot be read.
bool AudioReadInfo(const std::string& path, AudioInfo& info, std::string& error);
bool AudioPrepareTemporaryWav(const std::string& path, const PrepareOptions& options,
                              std::shared_ptr<PreparedWav>& wav, PrepareReport& report,
                              std::string& error);
bool AudioPrepareWavFile(const std::string& path, const PrepareOptions& options, PartialFile& out,
                         PrepareReport& report, std::string& error);

// The name of the module's entry point: AudioEngine* (*)().
#define TAMBLO_AUDIO_ENGINE_ENTRY "TambloAudioEngine"
