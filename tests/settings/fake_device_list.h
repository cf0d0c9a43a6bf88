// MIDI services that only list devices: given names, and name queries that can be made to fail.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/midi/midi_services.h"

class FakeDeviceList : public MidiServices {
 public:
  FakeDeviceList(std::vector<std::string> in, std::vector<std::string> out)
      : m_in(std::move(in)), m_out(std::move(out)) {}
  // Name queries of these input device ids fail.
  std::set<uint32_t> failingInQueries;

  uint32_t InGetNumDevs() override { return static_cast<uint32_t>(m_in.size()); }
  uint32_t OutGetNumDevs() override { return static_cast<uint32_t>(m_out.size()); }
  MidiResult InGetDevName(uint32_t id, std::string& name) override {
    if (failingInQueries.count(id))
      return MIDI_ERR_NODRIVER;
    return Name(m_in, id, name);
  }
  MidiResult OutGetDevName(uint32_t id, std::string& name) override {
    return Name(m_out, id, name);
  }
  MidiResult InOpen(int32_t, std::unique_ptr<MidiInDevice>&) override {
    return MIDI_ERR_BADDEVICEID;
  }
  MidiResult OutOpen(int32_t, std::unique_ptr<MidiOutDevice>&) override {
    return MIDI_ERR_BADDEVICEID;
  }
  WakeSignal& DoneSignal() override { return m_signal; }

 private:
  static MidiResult Name(const std::vector<std::string>& names, uint32_t id, std::string& name) {
    if (id >= names.size())
      return MIDI_ERR_BADDEVICEID;
    name = names[id];
    return MIDI_NOERROR;
  }
  std::vector<std::string> m_in, m_out;
  WakeSignal m_signal;
};
