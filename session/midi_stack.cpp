/*
 * Builds the MIDI layers from the bottom up and owns them all, each one given a reference to the
 * backend beneath it.
 */
#include "session/midi_stack.h"

#include "platform/midi/buffered_midi_services.h"

MidiStack::~MidiStack() {
  // Released from the top down, so that no layer outlives the one it refers to.
  m_services.reset();
  m_layer.reset();
  m_systemBackend.reset();
  m_simulator.reset();
}

std::unique_ptr<MidiStack> MidiStack::Build(MidiStackOptions options) {
  std::unique_ptr<MidiStack> stack(new MidiStack());
  MidiBackend* backend = nullptr;
  if (options.simulator) {
    stack->m_simulator = std::make_unique<SimulatorSession>(options.simulatorOptions);
    backend = &stack->m_simulator->Loopback().Backend();
  } else {
    stack->m_systemBackend = std::move(options.systemBackend);
    backend = stack->m_systemBackend.get();
  }
  if (!backend)
    return nullptr;
  if (options.layer) {
    // A layer function that is set must return a backend, as the result is dereferenced below.
    stack->m_layer = options.layer(*backend);
    backend = stack->m_layer.get();
  }
  if (options.services)
    stack->m_services = options.services(*backend);
  else
    stack->m_services = std::make_unique<BufferedMidiServices>(*backend);
  return stack;
}
