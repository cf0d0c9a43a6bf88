// What the MIDI tests stand on: a fake clock, a scripted user interface, and the loopback cable
// (logged by RecordingMidiServices) as the MIDI services of the fixture's context, with a peer at
// its far end that answers each whole message from the program with the next scripted reply.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/midi/loopback_backend.h"
#include "settings/device_selection.h"
#include "tests/midi/recording_services.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fault_injection.h"
#include "tests/support/hex_dump.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/test_context.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// `n` bytes that are neither a message start nor a message end.
inline Bytes Stray(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i)
    b[i] = static_cast<uint8_t>((i * 13 + 1) & 0x7F);
  return b;
}

inline const Bytes kAck = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x72, 0xF7};
inline const Bytes kEnd = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x71, 0xF7};

// A data message carrying 64 bytes, with the checksum that makes it add up (plus `checksumError`)
// and `endByte` where the 0xF7 belongs.
Bytes DataMessage(const uint8_t* bytes, int checksumError = 0, uint8_t endByte = 0xF7);

class ReplyingPeer : public LoopbackPeer {
 public:
  ReplyingPeer(LoopbackMidiServices& cable, FakeClock& clock) : m_cable(cable), m_clock(clock) {}
  // The reply to the next message; an empty one sends nothing.
  void AddReply(Bytes reply) { m_replies.push_back(std::move(reply)); }
  // Every whole message received, with the fake time it arrived at.
  std::vector<Bytes> messages;
  std::vector<uint64_t> arrivalMs;

  void OnBytesFromHost(const uint8_t* data, size_t size) override;

 private:
  LoopbackMidiServices& m_cable;
  FakeClock& m_clock;
  std::deque<Bytes> m_replies;
  Bytes m_partial;
};

class MidiFixture : public ::testing::Test {
 protected:
  MidiFixture();
  ~MidiFixture() override;

  // Bytes from the far end; they wait in the cable until the program reads them.
  void Feed(const Bytes& bytes) { cable.SendToHost(bytes); }

  FakeClock clock;
  ScriptedUserInterface ui;
  CancelRequest cancel;
  LoopbackMidiServices cable;
  FaultInjectingMidiServices faults{cable};
  RecordingMidiServices services{faults};
  ReplyingPeer peer{cable, clock};
  // The cable's devices are 0 and 0.
  TransferContext context = DeviceZeroContext(clock);

  TransferContext DeviceZeroContext(Clock& onClock) {
    TransferContext zero = TestContext(ui, onClock, cancel, &services);
    zero.midiInDev = 0;
    zero.midiOutDev = 0;
    return zero;
  }
};
