// An in-process MIDI cable between the program and a far-end peer (the simulated sampler): one
// input and one output device, optionally paced at the MIDI wire rate. The backend only delivers
// bytes and paces them; the buffers above it are the same as over any other backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/midi/buffered_midi_services.h"
#include "platform/midi/midi_backend.h"

// The far end of the cable. Its calls come on the thread that sends (unpaced: inside the
// program's LongMsg or Start; paced: on the cable's delivery thread), never with a lock of the
// cable held, so a peer may answer at once with SendToHost.
class LoopbackPeer {
 public:
  virtual ~LoopbackPeer() = default;
  // Bytes the program sent, in order; a paced cable hands them over when their wire time is up.
  virtual void OnBytesFromHost(const uint8_t* data, size_t size) = 0;
  // The program's input device has started (MidiInDevice::Start succeeded).
  virtual void OnHostInputStarted() {}
};

struct LoopbackOptions {
  // Paced: every byte takes its wire time in each direction, on a delivery thread and the real
  // steady clock (so the program must wait on the real clock too). Unpaced: everything happens
  // at once on the caller's thread, which suits a fake clock.
  bool paced = false;
  uint32_t bytesPerSecond = 3125;  // 31250 baud, 10 bits a byte
};

// The cable itself, as a backend: a raw byte wire, so every byte the far end sends reaches the
// program's buffers (stray bytes and all), as the dump protocol's byte-level rules need.
class LoopbackBackend : public MidiBackend {
 public:
  static constexpr const char* kDeviceName = "FZ-1 Simulator";

  explicit LoopbackBackend(LoopbackOptions options = {});
  ~LoopbackBackend() override;
  LoopbackBackend(const LoopbackBackend&) = delete;
  LoopbackBackend& operator=(const LoopbackBackend&) = delete;

  // The peer is not owned; set it before the program opens the devices.
  void SetPeer(LoopbackPeer* peer);
  // The far end sends bytes to the program; any thread. Bytes sent while the program's input is
  // not open are dropped, as on a real cable.
  void SendToHost(const uint8_t* data, size_t size);
  // The message coming in will not be finished: the buffer being filled goes back at once with
  // what it holds, as when a service gives up on a message that never ends. Unpaced use only.
  void HandBackPartialBuffer();

  void RecordBytesFromHost();
  std::vector<uint8_t> BytesFromHost() const;
  void ClearBytesFromHost();
  uint64_t BytesToHostCount() const;
  uint64_t BytesFromHostCount() const;
  void Drain();

  uint32_t InputCount() override { return 1; }
  uint32_t OutputCount() override { return 1; }
  MidiResult InputName(uint32_t id, std::string& name) override;
  MidiResult OutputName(uint32_t id, std::string& name) override;
  MidiResult OpenInput(int32_t id, MidiInputSink& sink,
                       std::unique_ptr<MidiBackendInput>& input) override;
  MidiResult OpenOutput(int32_t id, MidiSendSink& sink,
                        std::unique_ptr<MidiBackendOutput>& output) override;
  bool SysExOnly() const override { return false; }

  class Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};

namespace loopback_detail {
// Lets LoopbackMidiServices make its backend before the buffer layer that uses it.
struct BackendHolder {
  explicit BackendHolder(LoopbackOptions options) : backend(options) {}
  LoopbackBackend backend;
};
}  // namespace loopback_detail

// The cable with the buffer layer on top: the MIDI services a test hands to its transfers.
class LoopbackMidiServices : private loopback_detail::BackendHolder, public BufferedMidiServices {
 public:
  static constexpr const char* kDeviceName = LoopbackBackend::kDeviceName;

  explicit LoopbackMidiServices(LoopbackOptions options = {})
      : BackendHolder(options), BufferedMidiServices(backend) {}

  LoopbackBackend& Backend() { return backend; }
  void SetPeer(LoopbackPeer* peer) { backend.SetPeer(peer); }
  // The far end sends bytes to the program; any thread. They fill the queued receive buffers in
  // order (a buffer goes back at an 0xF7 or when full) and wait while none is queued. Bytes sent
  // while the program's input device is not open or not started are dropped.
  void SendToHost(const uint8_t* data, size_t size) { backend.SendToHost(data, size); }
  void SendToHost(const std::vector<uint8_t>& bytes) { SendToHost(bytes.data(), bytes.size()); }
  // The buffer being filled goes back at once with what it holds, as when a service gives up on
  // a message that never ends; nothing happens when it holds nothing. Unpaced use only.
  void HandBackPartialBuffer() { backend.HandBackPartialBuffer(); }

  // From now on the cable keeps every byte the program sends, for BytesFromHost; it keeps none
  // unless asked (a test that checks the bytes asks).
  void RecordBytesFromHost() { backend.RecordBytesFromHost(); }
  // Everything the program has sent since recording began, as one byte string, in order.
  std::vector<uint8_t> BytesFromHost() const { return backend.BytesFromHost(); }
  void ClearBytesFromHost() { backend.ClearBytesFromHost(); }
  // Counts over the cable's life, for wire-time figures.
  uint64_t BytesToHostCount() const { return backend.BytesToHostCount(); }
  uint64_t BytesFromHostCount() const { return backend.BytesFromHostCount(); }
  // Paced only: blocks (real time) until every byte sent either way has been delivered.
  void Drain() { backend.Drain(); }
};
