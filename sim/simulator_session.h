// The simulated sampler on the far end of an in-process loopback cable, ready for a front end or
// a test to hand to its transfers as their MIDI services.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/midi/chosen_devices.h"
#include "platform/midi/loopback_backend.h"
#include "sim/simulated_sampler.h"

struct SimulatorOptions {
  bool paced = false;  // at the MIDI wire rate, on a delivery thread and the real clock
  // The sampler keeps the blocks a Send gives it (false: only their headers and count).
  bool keepsReceivedBlocks = true;
  // Of those, only the last dump's, in a temporary file (the ones before keep their headers).
  bool keepsLastReceivedInFile = false;
};

// While a session lives, g_nMidiInDev and g_nMidiOutDev point at its devices (0 and 0); the
// values before are put back when it ends. A transfer over it has its services in its context
// and ends before the session does.
class SimulatorSession {
 public:
  explicit SimulatorSession(SimulatorOptions options = {});
  ~SimulatorSession();
  SimulatorSession(const SimulatorSession&) = delete;
  SimulatorSession& operator=(const SimulatorSession&) = delete;

  MidiServices& Services();
  LoopbackMidiServices& Loopback();
  SimulatedSampler& Sampler();

  // The sampler starts its Get (StartGet) as soon as the program's input starts, as if the user
  // pressed SAVE EXEC on the panel right then. Once: the next input start after this call.
  void StartGetWhenHostListens();

 private:
  class Wiring;
  std::unique_ptr<Wiring> m_wiring;
  int16_t m_inBefore;
  int16_t m_outBefore;
};
