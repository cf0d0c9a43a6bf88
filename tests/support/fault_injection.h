// MIDI services for tests that make chosen calls of the program's side fail, over any services
// (the loopback cable, the system's ALSA and JACK devices): the n-th call of a kind fails with a
// given code and does nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>

#include "tests/support/forwarding_midi.h"

// The calls a test can make fail.
enum class MidiCall {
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

class FaultInjectingMidiServices : public ForwardingMidiServices {
 public:
  explicit FaultInjectingMidiServices(MidiServices& inner) : ForwardingMidiServices(inner) {}

  // Makes the n-th call (from 0) of `call` from now on fail with `code`; n < 0 makes every later
  // call fail. Only the result changes: a failing call does nothing, but for Close, which
  // releases the device all the same.
  void FailCall(MidiCall call, MidiResult code, int nth = 0);

  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override;

  // The code the call fails with now, or MIDI_NOERROR; counts the call.
  MidiResult Injected(MidiCall call);

 private:
  struct Failure {
    bool armed = false;
    MidiResult code = MIDI_NOERROR;
    int nth = 0;  // < 0: every call
    int calls = 0;
  };
  std::mutex m_mutex;
  std::array<Failure, static_cast<size_t>(MidiCall::kCount)> m_failures{};
};
