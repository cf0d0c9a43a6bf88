// MIDI services for tests: forwards to another set (the loopback) and logs every device call in
// order, so a test can tell what the port opened, queued and released. Error texts come back
// tagged "in:" or "out:" by the operation that fetched them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/forwarding_midi.h"

// The texts a port shows for `code`, as fetched through these services.
std::string InErrorText(MidiResult code);
std::string OutErrorText(MidiResult code);

class RecordingMidiServices : public ForwardingMidiServices {
 public:
  explicit RecordingMidiServices(MidiServices& inner) : ForwardingMidiServices(inner) {}

  // "out.open", "in.open", "in.prepare", "in.add", "in.start", "out.prepare", "out.send",
  // "in.stop", "in.reset", "in.unprepare", "in.close", "out.reset", "out.unprepare",
  // "out.close"; a call that failed has "!" appended.
  const std::vector<std::string>& Log() const { return m_log; }
  // The log joined with spaces, leaving out the calls of the transfer itself ("in.add" after
  // the first two and "out.send").
  std::string OpenAndReleaseCalls() const;
  void ClearLog() { m_log.clear(); }
  void Record(const std::string& call, MidiResult result) {
    m_log.push_back(result == MIDI_NOERROR ? call : call + "!");
  }

  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override;
  MidiResult InGetErrorText(MidiResult code, char* text, uint32_t size) override;
  MidiResult OutGetErrorText(MidiResult code, char* text, uint32_t size) override;

 private:
  std::vector<std::string> m_log;
};
