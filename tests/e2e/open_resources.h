// What a transfer may leave open: the process's file descriptors, and MIDI devices counted by a
// pass-through layer over any MIDI services.
#pragma once

#include <atomic>
#include <memory>
#include <set>
#include <string>

#include "tests/support/forwarding_midi.h"

// The names under /proc/self/fd, the descriptor used for listing them left out.
std::set<std::string> OpenFileDescriptors();

class CountingMidiServices : public ForwardingMidiServices {
 public:
  explicit CountingMidiServices(MidiServices& inner) : ForwardingMidiServices(inner) {}

  int Opened() const { return m_opened; }  // devices opened since construction
  int Live() const { return m_live; }      // device objects not yet destroyed
  int Closed() const { return m_closed; }  // Close calls

  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override;

 private:
  template <typename Forwarding, typename Device>
  friend class Counted;
  std::atomic<int> m_opened{0}, m_live{0}, m_closed{0};
};
