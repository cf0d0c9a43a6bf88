// The MIDI services the port expects (two queued receive buffers with a done flag and a byte
// count, System Exclusive only, long-message sends with their checks), made once from any
// backend that only passes messages.
#pragma once

#include "platform/midi/midi_backend.h"
#include "platform/midi/midi_services.h"

class BufferedMidiServices : public MidiServices {
 public:
  // The backend is not owned and must outlive every device opened through these services.
  explicit BufferedMidiServices(MidiBackend& backend) : m_backend(backend) {}
  BufferedMidiServices(const BufferedMidiServices&) = delete;
  BufferedMidiServices& operator=(const BufferedMidiServices&) = delete;

  uint32_t InGetNumDevs() override { return m_backend.InputCount(); }
  uint32_t OutGetNumDevs() override { return m_backend.OutputCount(); }
  MidiResult InGetDevName(uint32_t id, std::string& name) override {
    return m_backend.InputName(id, name);
  }
  MidiResult OutGetDevName(uint32_t id, std::string& name) override {
    return m_backend.OutputName(id, name);
  }
  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override;
  WakeSignal& DoneSignal() override { return m_done; }

 private:
  MidiBackend& m_backend;
  WakeSignal m_done;
};
