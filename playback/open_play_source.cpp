/*
 * Picks the source for what the user wants to hear. A file goes by its kind to the dump reader or
 * to the sound file reader; a prepared voice is first made in full, collected in memory and played
 * from there. A prepared voice that cannot be made gives null, with its error text reworded to
 * name the file.
 */
#include "playback/open_play_source.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "audio/prepare_to_wav.h"
#include "audio/voice_preparer.h"
#include "files/file_kind.h"
#include "playback/dump_play_source.h"
#include "playback/samples_play_source.h"
#include "playback/sound_file_play_source.h"

namespace {

// Keeps the whole voice in memory and accepts every piece, so the preparation is never stopped
// from this side.
class SampleCollector : public VoiceSink {
 public:
  bool Write(const int16_t* samples, size_t n) override {
    m_samples.insert(m_samples.end(), samples, samples + n);
    return true;
  }
  std::vector<int16_t> m_samples;
};

}  // namespace

std::unique_ptr<PlaySource> OpenPlaySource(const std::string& path, std::string& error) {
  // A dump file by the endpoint's rule; a WAV file (a stored voice or any other) and every other
  // file libsndfile reads, at its own rate.
  if (FileKindOf(path) == FileKind::kDumpFile)
    return OpenDumpPlaySource(path, error);
  return OpenSoundFilePlaySource(path, error);
}

std::unique_ptr<PlaySource> OpenPreparedVoiceSource(const std::string& path,
                                                    const PrepareOptions& options,
                                                    std::string& error) {
  SampleCollector voice;
  PrepareReport report;
  if (!PrepareVoice(path, options, voice, report, error)) {
    if (!error.empty())
      error = UnreadableAudioText(path, error);
    return nullptr;
  }
  PlayFacts facts;
  const std::u8string utf8(path.begin(), path.end());
  const std::u8string name = std::filesystem::path(utf8).filename().u8string();
  facts.name.assign(name.begin(), name.end());
  facts.kind = "voice made of " + report.input.container + " file";
  // The samples are already resampled, so the rate is the target's, not the file's.
  facts.rate = options.targetRate;
  facts.note = "as the sampler will play it: " + std::to_string(options.targetRate) +
               " Hz mono, 16 bits" + (report.dithered ? ", dithered" : "");
  return MakeSamplesPlaySource(std::move(facts), std::move(voice.m_samples));
}
