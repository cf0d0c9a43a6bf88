// An in-process MIDI cable between the program and a far-end peer (the simulated sampler): one
// input and one output device, optionally paced at the MIDI wire rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/midi/midi_services.h"

// The far end of the cable. Its calls come on the thread that sends (unpaced: inside the
// program's LongMsg or Start; paced: on the cable's delivery thread), never with a lock of the
// cable held, so a peer may answer at once with LoopbackMidiServices::SendToHost.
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

// The calls of the program's side that a test can make fail.
enum class LoopbackCall {
  kInOpen,
  kOutOpen,
  kInPrepareHeader,
  kInAddBuffer,
  kInStart,
  kInStop,
  kInReset,
  kInClose,
  kOutPrepareHeader,
  kOutLongMsg,
  kCount
};

class LoopbackMidiServices : public MidiServices {
 public:
  static constexpr const char* kDeviceName = "FZ-1 Simulator";

  explicit LoopbackMidiServices(LoopbackOptions options = {});
  ~LoopbackMidiServices() override;
  LoopbackMidiServices(const LoopbackMidiServices&) = delete;
  LoopbackMidiServices& operator=(const LoopbackMidiServices&) = delete;

  // The peer is not owned; set it before the program opens the devices.
  void SetPeer(LoopbackPeer* peer);

  // The far end sends bytes to the program; any thread. They fill the queued receive buffers in
  // order (a buffer goes back at an 0xF7 or when full) and wait in a FIFO while none is queued.
  // Bytes sent while the program's input device is not open are dropped, as on a real cable.
  void SendToHost(const uint8_t* data, size_t size);
  void SendToHost(const std::vector<uint8_t>& bytes) { SendToHost(bytes.data(), bytes.size()); }

  // The buffer being filled goes back at once with what it holds, as when a service gives up on
  // a message that never ends; nothing happens when it holds nothing. Unpaced use only.
  void HandBackPartialBuffer();

  // Makes the n-th call (from 0) of `call` from now on fail with `code`; n < 0 makes every
  // later call fail. Only the result changes: a failing call does nothing.
  void FailCall(LoopbackCall call, MidiResult code, int nth = 0);
  void ClearFailures();

  // Everything the program has sent, as one byte string, in order.
  std::vector<uint8_t> BytesFromHost() const;
  void ClearBytesFromHost();
  // Counts over the cable's life, for wire-time figures.
  uint64_t BytesToHostCount() const;
  uint64_t BytesFromHostCount() const;
  // Paced only: blocks (real time) until every byte sent either way has been delivered.
  void Drain();

  uint32_t InGetNumDevs() override { return 1; }
  uint32_t OutGetNumDevs() override { return 1; }
  MidiResult InGetDevName(uint32_t id, std::string& name) override;
  MidiResult OutGetDevName(uint32_t id, std::string& name) override;
  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override;
  WakeSignal& DoneSignal() override;

  class Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};
