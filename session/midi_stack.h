// The MIDI stack every front end runs a transfer over, built in one place: a backend (the
// system's ALSA and JACK ports, or the loopback cable to the built-in simulated sampler), an
// optional layer over it (the command line's --log), and the buffer layer on top.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/midi/midi_backend.h"
#include "platform/midi/midi_services.h"
#include "sim/simulator_session.h"

struct MidiStackOptions {
  // The built-in simulated sampler instead of the system's devices.
  bool simulator = false;
  SimulatorOptions simulatorOptions;
  // The system's backend (ALSA and JACK), as the front end gets it (the command line from the
  // module of the system's services, the GUI linked in); unused with the simulator.
  std::unique_ptr<MidiBackend> systemBackend;
  // Wraps the backend before the buffer layer goes on top (a log of every call); may be empty.
  std::function<std::unique_ptr<MidiBackend>(MidiBackend& backend)> layer;
  // Makes the buffer layer on top when the system's texts for its error codes differ from ours
  // (WinMM's); empty: the plain buffer layer.
  std::function<std::unique_ptr<MidiServices>(MidiBackend& backend)> services;
};

// The stack is itself the MIDI services of its top layer, so whoever holds it holds them.
class MidiStack : public MidiServices {
 public:
  ~MidiStack() override;
  MidiStack(const MidiStack&) = delete;
  MidiStack& operator=(const MidiStack&) = delete;

  // Null when no simulator was asked for and there is no system backend.
  static std::unique_ptr<MidiStack> Build(MidiStackOptions options);

  MidiServices& Services() { return *this; }
  uint32_t InGetNumDevs() override { return m_services->InGetNumDevs(); }
  uint32_t OutGetNumDevs() override { return m_services->OutGetNumDevs(); }
  MidiResult InGetDevName(uint32_t id, std::string& name) override {
    return m_services->InGetDevName(id, name);
  }
  MidiResult OutGetDevName(uint32_t id, std::string& name) override {
    return m_services->OutGetDevName(id, name);
  }
  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override {
    return m_services->InOpen(id, device);
  }
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override {
    return m_services->OutOpen(id, device);
  }
  WakeSignal& DoneSignal() override { return m_services->DoneSignal(); }
  // The top layer's texts: WinMM's own on Windows.
  MidiResult InGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return m_services->InGetErrorText(code, text, size);
  }
  MidiResult OutGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return m_services->OutGetErrorText(code, text, size);
  }
  // Null unless the stack ends at the simulated sampler.
  SimulatorSession* Simulator() { return m_simulator.get(); }

 private:
  MidiStack() = default;

  // Destroyed in the reverse order: the buffer layer, the layer, then the backend below them.
  std::unique_ptr<SimulatorSession> m_simulator;
  std::unique_ptr<MidiBackend> m_systemBackend;
  std::unique_ptr<MidiBackend> m_layer;
  std::unique_ptr<MidiServices> m_services;
};
