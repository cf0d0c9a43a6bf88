#include "platform/audio/rtaudio_output.h"

#include <RtAudio.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <streambuf>

#ifdef __linux__
#include <alsa/asoundlib.h>
#endif
#ifdef _WIN32
#include <objbase.h>
#include <wmcodecdsp.h>
#endif

namespace {

// RtAudio says on std::cerr, in its own words, that a JACK server shut the stream down; the
// player says it once in the program's. Lines of RtAudio's own are dropped while an output
// exists; every other line goes through as it was.
class RtAudioLineFilter : public std::streambuf {
 public:
  explicit RtAudioLineFilter(std::streambuf* target) : m_target(target) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof())
      return traits_type::not_eof(c);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_line.push_back(static_cast<char>(c));
    if (c == '\n')
      FlushLine();
    return c;
  }
  int sync() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    FlushLine();
    return m_target->pubsync();
  }

 private:
  void FlushLine() {
    const bool ours = m_line.find("RtApi") != std::string::npos;
    const bool blank = m_line.find_first_not_of("\n") == std::string::npos;
    if (!ours && !blank)
      m_target->sputn(m_line.data(), static_cast<std::streamsize>(m_line.size()));
    m_line.clear();
  }
  std::streambuf* m_target;
  std::mutex m_mutex;
  std::string m_line;
};

#ifdef __linux__
// ALSA's library prints its configuration's complaints (no card 0) while RtAudio looks for
// devices; a machine without a sound card is no error of ours.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

#ifdef _WIN32
// RtAudio's WASAPI stream goes through the system's resampler object whatever the rates, and uses
// it without checking that it could be made: where the system has none (wine), its stream thread
// would crash. DirectSound is used there instead.
bool WasapiResamplerThere() {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IUnknown* resampler = nullptr;
  const HRESULT made = CoCreateInstance(CLSID_CResamplerMediaObject, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IUnknown, reinterpret_cast<void**>(&resampler));
  if (resampler)
    resampler->Release();
  if (SUCCEEDED(init))
    CoUninitialize();
  return SUCCEEDED(made) && resampler;
}
#endif

// What RtAudio reports from its own threads once a stream runs (a device unplugged, a driver
// error). No lock: the first report is kept, the others dropped.
std::atomic<bool> g_streamError{false};
char g_streamErrorText[256];
std::atomic<bool> g_streamErrorClaimed{false};

void OnStreamError(RtAudioError::Type type, const std::string& text) {
  if (type == RtAudioError::WARNING || type == RtAudioError::DEBUG_WARNING)
    return;
  if (g_streamErrorClaimed.exchange(true))
    return;
  std::snprintf(g_streamErrorText, sizeof g_streamErrorText, "%s", text.c_str());
  g_streamError.store(true, std::memory_order_release);
}

std::string ApiName(RtAudio::Api api) {
  switch (api) {
    case RtAudio::UNIX_JACK:
      return "JACK";
    case RtAudio::LINUX_ALSA:
      return "ALSA";
    case RtAudio::LINUX_PULSE:
      return "PulseAudio";
    case RtAudio::WINDOWS_WASAPI:
      return "WASAPI";
    case RtAudio::WINDOWS_DS:
      return "DirectSound";
    default:
      return RtAudio::getApiDisplayName(api);
  }
}

class RtAudioOutput final : public AudioOutput {
 public:
  RtAudioOutput() : m_filter(std::cerr.rdbuf()) {
    m_previousCerr = std::cerr.rdbuf(&m_filter);
#ifdef __linux__
    snd_lib_error_set_handler(&QuietAlsaError);
#endif
  }
  ~RtAudioOutput() override {
    Close();
    m_audio.reset();
    std::cerr.rdbuf(m_previousCerr);
  }

  std::string SystemName() override {
    Probe();
    return m_audio ? ApiName(m_audio->getCurrentApi()) : "";
  }

  std::vector<AudioDevice> Devices() override {
    Probe();
    std::vector<AudioDevice> devices;
    m_ids.clear();
    if (!m_audio)
      return devices;
    try {
      const unsigned count = m_audio->getDeviceCount();
      for (unsigned id = 0; id < count; ++id) {
        const RtAudio::DeviceInfo info = m_audio->getDeviceInfo(id);
        if (!info.probed || info.outputChannels == 0)
          continue;
        devices.push_back({info.name, static_cast<int>(info.outputChannels),
                           static_cast<int>(info.preferredSampleRate), info.isDefaultOutput});
        m_ids.push_back(id);
      }
    } catch (const std::exception&) {
    }
    // JACK's own choice is the first client it lists; the system's playback ports are what a
    // user means.
    if (m_audio->getCurrentApi() == RtAudio::UNIX_JACK &&
        std::any_of(devices.begin(), devices.end(),
                    [](const AudioDevice& d) { return d.name == "system"; }))
      for (AudioDevice& device : devices)
        device.isDefault = device.name == "system";
    return devices;
  }

  bool Open(int index, int channels, AudioRenderer& renderer, std::string& error) override {
    Close();
    const std::vector<AudioDevice> devices = Devices();
    if (devices.empty()) {
      error = "there is no audio output device";
      return false;
    }
    size_t chosen = 0;
    if (index >= 0) {
      if (size_t(index) >= devices.size()) {
        error = "there is no audio output device " + std::to_string(index);
        return false;
      }
      chosen = size_t(index);
    } else {
      chosen = DefaultDevice(devices);
    }
    const RtAudio::DeviceInfo info = m_audio->getDeviceInfo(m_ids[chosen]);
    m_channels = std::clamp<int>(channels, 1, static_cast<int>(info.outputChannels));
    m_rate = ChooseRate(info);
    m_name = info.name;
    m_renderer = &renderer;
    RtAudio::StreamParameters parameters;
    parameters.deviceId = m_ids[chosen];
    parameters.nChannels = static_cast<unsigned>(m_channels);
    RtAudio::StreamOptions options;
    options.streamName = "tamblo";
    unsigned frames = 1024;
    g_streamError = false;
    g_streamErrorClaimed = false;
    try {
      m_audio->openStream(&parameters, nullptr, RTAUDIO_FLOAT32, static_cast<unsigned>(m_rate),
                          &frames, &RtAudioOutput::Callback, this, &options, &OnStreamError);
    } catch (const std::exception& e) {
      error = "the audio output \"" + m_name + "\" could not be opened: " + e.what();
      return false;
    }
    if (!m_audio->isStreamOpen()) {
      error = "the audio output \"" + m_name + "\" could not be opened";
      return false;
    }
    m_period = static_cast<int>(frames);
    m_rate = static_cast<int>(m_audio->getStreamSampleRate());
    return true;
  }

  int Rate() const override {
    return m_rate;
  }
  int Channels() const override {
    return m_channels;
  }
  int PeriodFrames() const override {
    return m_period;
  }
  std::string DeviceName() const override {
    return m_name;
  }

  bool Start(std::string& error) override {
    try {
      m_audio->startStream();
    } catch (const std::exception& e) {
      error = "the audio output \"" + m_name + "\" could not be started: " + e.what();
      return false;
    }
    if (g_streamError) {
      error = "the audio output \"" + m_name + "\" could not be started: " + g_streamErrorText;
      return false;
    }
    return true;
  }

  void Close() override {
    if (!m_audio)
      return;
    try {
      // A JACK server that shut the stream down has closed it already. Aborted, not stopped:
      // stopping waits for the device to play out its buffers first.
      if (m_audio->isStreamOpen()) {
        if (m_audio->isStreamRunning())
          m_audio->abortStream();
        m_audio->closeStream();
      }
    } catch (const std::exception&) {
    }
  }

  bool Gone() const override {
    return g_streamError.load(std::memory_order_acquire);
  }

 private:
  static int Callback(void* out, void*, unsigned frames, double, RtAudioStreamStatus, void* self) {
    auto* output = static_cast<RtAudioOutput*>(self);
    output->m_renderer->Render(static_cast<float*>(out), frames, output->m_channels);
    return 0;
  }

  void Probe() {
    if (m_audio)
      return;
    try {
#ifdef _WIN32
      m_audio = std::make_unique<RtAudio>(WasapiResamplerThere() ? RtAudio::UNSPECIFIED
                                                                 : RtAudio::WINDOWS_DS);
#else
      m_audio = std::make_unique<RtAudio>();
#endif
      m_audio->showWarnings(false);
    } catch (const std::exception&) {
      m_audio.reset();
    }
  }

  static size_t DefaultDevice(const std::vector<AudioDevice>& devices) {
    for (size_t k = 0; k < devices.size(); ++k)
      if (devices[k].isDefault)
        return k;
    return 0;
  }

  static int ChooseRate(const RtAudio::DeviceInfo& info) {
    if (info.preferredSampleRate > 0)
      return static_cast<int>(info.preferredSampleRate);
    for (const unsigned rate : {48000u, 44100u})
      if (std::find(info.sampleRates.begin(), info.sampleRates.end(), rate) !=
          info.sampleRates.end())
        return static_cast<int>(rate);
    return info.sampleRates.empty() ? 48000 : static_cast<int>(info.sampleRates.front());
  }

  RtAudioLineFilter m_filter;
  std::streambuf* m_previousCerr = nullptr;
  std::unique_ptr<RtAudio> m_audio;
  std::vector<unsigned> m_ids;
  AudioRenderer* m_renderer = nullptr;
  int m_channels = 0;
  int m_rate = 0;
  int m_period = 0;
  std::string m_name;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateRtAudioOutput() {
  return std::make_unique<RtAudioOutput>();
}
