// The computer's audio output as the player sees it: the output devices of one audio system, and
// one stream at a time fed by a renderer that the backend calls on its own audio thread. One
// backend per file behind it (rtaudio_output.cpp); tests put a fake in its place.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct AudioDevice {
  std::string name;
  int outputChannels = 0;
  int preferredRate = 0;  // 0 when the system does not say
  bool isDefault = false;
};

// Called on the backend's audio thread for every period: fills `frames` interleaved frames of
// `channels` samples. It must not lock, allocate or throw.
class AudioRenderer {
 public:
  virtual void Render(float* out, size_t frames, int channels) noexcept = 0;

 protected:
  ~AudioRenderer() = default;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // "JACK", "ALSA", "PulseAudio", "WASAPI", "DirectSound"; empty when there is no audio system.
  virtual std::string SystemName() = 0;
  // The devices that can play, in the system's order: an index into this list names a device.
  virtual std::vector<AudioDevice> Devices() = 0;
  // Opens device `index` of Devices() (-1: the system's default output) for `channels` channels
  // at its own rate; the renderer is called from Start until Close. False with the reason in
  // `error`.
  virtual bool Open(int index, int channels, AudioRenderer& renderer, std::string& error) = 0;
  virtual int Rate() const = 0;
  virtual int Channels() const = 0;
  virtual int PeriodFrames() const = 0;
  // The device's name as opened.
  virtual std::string DeviceName() const = 0;
  virtual bool Start(std::string& error) = 0;
  // Stops the stream (if it runs) and closes it; the renderer is not called any more.
  virtual void Close() = 0;
  // True once the device or its server has gone away under an open stream. Any thread.
  virtual bool Gone() const = 0;
};
