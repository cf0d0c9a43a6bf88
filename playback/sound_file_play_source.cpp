/*
 * Reads a sound file through libsndfile as interleaved floats. The opener turns down a file it
 * cannot read or whose header lacks a rate or channels, then fills the facts the source relies on.
 * Read counts the frames delivered, and StopProblem compares that count with the header's to tell
 * a full play from one cut short.
 */
#include "playback/sound_file_play_source.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>

#include "audio/audio_info.h"
#include "audio/prepare_to_wav.h"
#include "audio/sound_file.h"

namespace {

class SoundFilePlaySource final : public PlaySource {
 public:
  SoundFilePlaySource(std::unique_ptr<SoundFile> file, PlayFacts facts)
      : m_file(std::move(file)), m_facts(std::move(facts)) {}

  const PlayFacts& Facts() const override { return m_facts; }
  bool Seek(int64_t frame) override {
    m_at = std::clamp<int64_t>(frame, 0, m_facts.frames);
    return sf_seek(m_file->File(), m_at, SEEK_SET) >= 0;
  }
  size_t Read(float* out, size_t frames) override {
    const sf_count_t got = sf_readf_float(m_file->File(), out, static_cast<sf_count_t>(frames));
    if (got <= 0)
      return 0;
    // Samples that are no numbers would sound as full-scale clicks, or worse, in the resampler.
    for (size_t k = 0; k < size_t(got) * size_t(m_facts.channels); ++k)
      if (!(out[k] >= -1.0f && out[k] <= 1.0f))
        out[k] = out[k] > 1.0f ? 1.0f : (out[k] < -1.0f ? -1.0f : 0.0f);
    m_at += got;
    return static_cast<size_t>(got);
  }
  std::string StopProblem() const override {
    // Meant for after the last Read: asked midway, it would say the file ends early. With 480000
    // frames promised at a rate of 48000 and 96000 delivered, it reports a stop after 2 seconds.
    const bool failed = sf_error(m_file->File()) != SF_ERR_NO_ERROR;
    if (!failed && m_at >= m_facts.frames)
      return "";
    return "it stops after " + SecondsText(double(m_at) / m_facts.rate) + " of its " +
           SecondsText(m_facts.Seconds()) + ": " +
           (failed ? m_file->ReadProblem() : "the file ends early") + "; played what it holds";
  }

 private:
  std::unique_ptr<SoundFile> m_file;
  PlayFacts m_facts;
  int64_t m_at = 0;
};

}  // namespace

std::unique_ptr<PlaySource> OpenSoundFilePlaySource(const std::string& path, std::string& error) {
  AudioInfo info;
  std::string problem;
  auto file = std::make_unique<SoundFile>(path);
  if (!file->File() || !ReadAudioInfo(path, info, problem)) {
    error = UnreadableAudioText(path, file->File() ? problem : file->Problem());
    return nullptr;
  }
  // Read sizes its loop by the channels, and StopProblem divides by the rate.
  if (info.sampleRate <= 0 || info.channels <= 0) {
    error = UnreadableAudioText(path, "its header gives no rate or no channels");
    return nullptr;
  }
  PlayFacts facts;
  // Through char8_t, so that the path is taken as UTF-8 and not in the system's own narrow
  // encoding.
  const std::u8string utf8(path.begin(), path.end());
  const std::u8string name = std::filesystem::path(utf8).filename().u8string();
  facts.name.assign(name.begin(), name.end());
  facts.kind = info.container + " file";
  facts.rate = info.sampleRate;
  facts.channels = info.channels;
  // Never negative, since the clamp in Seek needs an upper bound of at least 0.
  facts.frames = std::max<int64_t>(0, info.frames);
  return std::make_unique<SoundFilePlaySource>(std::move(file), std::move(facts));
}
