// What a transfer may leave open: the process's file descriptors, and MIDI devices counted by a
// pass-through layer over any MIDI services.
#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>

#include "platform/midi/midi_services.h"

// The names under /proc/self/fd, the descriptor used for listing them left out.
std::set<std::string> OpenFileDescriptors();

class CountingMidiServices : public MidiServices {
 public:
  explicit CountingMidiServices(MidiServices& inner) : m_inner(inner) {}

  int Opened() const { return m_opened; }  // devices opened since construction
  int Live() const { return m_live; }      // device objects not yet destroyed
  int Closed() const { return m_closed; }  // Close calls

  uint32_t InGetNumDevs() override { return m_inner.InGetNumDevs(); }
  uint32_t OutGetNumDevs() override { return m_inner.OutGetNumDevs(); }
  MidiResult InGetDevName(uint32_t id, std::string& name) override {
    return m_inner.InGetDevName(id, name);
  }
  MidiResult OutGetDevName(uint32_t id, std::string& name) override {
    return m_inner.OutGetDevName(id, name);
  }
  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override;
  MidiResult InGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return m_inner.InGetErrorText(code, text, size);
  }
  MidiResult OutGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return m_inner.OutGetErrorText(code, text, size);
  }
  WakeSignal& DoneSignal() override { return m_inner.DoneSignal(); }

 private:
  friend class CountedInDevice;
  friend class CountedOutDevice;
  MidiServices& m_inner;
  std::atomic<int> m_opened{0}, m_live{0}, m_closed{0};
};
