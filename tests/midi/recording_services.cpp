/*
 * Wraps the devices that the inner services open, so that calls returning a result pass through
 * and then land in one shared log, input and output mixed in the order they returned. A successful
 * open hands out a wrapper that owns the inner device and reports to the services object, which
 * therefore has to outlive it. Error texts are made here from the code instead of being asked of
 * the inner services.
 */
#include "tests/midi/recording_services.h"

#include <cstdio>

namespace {

class RecordingInDevice : public MidiInDevice {
 public:
  RecordingInDevice(std::unique_ptr<MidiInDevice> inner, RecordingMidiServices& log)
      : m_inner(std::move(inner)), m_log(log) {}
  MidiResult PrepareHeader(MidiHdr* hdr) override {
    // The inner call is an argument, so it runs before Log, and its result decides whether the
    // entry gets a "!".
    return Log("in.prepare", m_inner->PrepareHeader(hdr));
  }
  MidiResult UnprepareHeader(MidiHdr* hdr) override {
    return Log("in.unprepare", m_inner->UnprepareHeader(hdr));
  }
  MidiResult AddBuffer(MidiHdr* hdr) override { return Log("in.add", m_inner->AddBuffer(hdr)); }
  MidiResult Start() override { return Log("in.start", m_inner->Start()); }
  MidiResult Stop() override { return Log("in.stop", m_inner->Stop()); }
  MidiResult Reset() override { return Log("in.reset", m_inner->Reset()); }
  MidiResult Close() override { return Log("in.close", m_inner->Close()); }
  // A query with no MidiResult to log, so asking leaves the log as it was.
  bool Lost() const override { return m_inner->Lost(); }

 private:
  MidiResult Log(const char* call, MidiResult result) {
    m_log.Record(call, result);
    return result;
  }
  std::unique_ptr<MidiInDevice> m_inner;
  RecordingMidiServices& m_log;
};

class RecordingOutDevice : public MidiOutDevice {
 public:
  RecordingOutDevice(std::unique_ptr<MidiOutDevice> inner, RecordingMidiServices& log)
      : m_inner(std::move(inner)), m_log(log) {}
  MidiResult PrepareHeader(MidiHdr* hdr) override {
    return Log("out.prepare", m_inner->PrepareHeader(hdr));
  }
  MidiResult UnprepareHeader(MidiHdr* hdr) override {
    return Log("out.unprepare", m_inner->UnprepareHeader(hdr));
  }
  MidiResult LongMsg(MidiHdr* hdr) override { return Log("out.send", m_inner->LongMsg(hdr)); }
  MidiResult Reset() override { return Log("out.reset", m_inner->Reset()); }
  MidiResult Close() override { return Log("out.close", m_inner->Close()); }
  bool Lost() const override { return m_inner->Lost(); }

 private:
  MidiResult Log(const char* call, MidiResult result) {
    m_log.Record(call, result);
    return result;
  }
  std::unique_ptr<MidiOutDevice> m_inner;
  RecordingMidiServices& m_log;
};

}  // namespace

std::string RecordingMidiServices::OpenAndReleaseCalls() const {
  std::string joined;
  int adds = 0;
  for (const std::string& call : m_log) {
    // rfind at position 0 matches only at the front, so a failed call with its trailing "!" is
    // matched too.
    if (call.rfind("out.send", 0) == 0)
      continue;
    // The && counts just the "in.add" entries: the first two, which queue the two receive buffers
    // at open, stay, and from the third on they are dropped as buffers queued again.
    if (call.rfind("in.add", 0) == 0 && ++adds > 2)
      continue;
    joined += (joined.empty() ? "" : " ") + call;
  }
  return joined;
}

MidiResult RecordingMidiServices::InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) {
  std::unique_ptr<MidiInDevice> inner;
  const MidiResult result = m_inner.InOpen(id, inner);
  Record("in.open", result);
  // On failure `device` stays as the caller passed it, and the log holds just "in.open!".
  if (result == MIDI_NOERROR)
    device = std::make_unique<RecordingInDevice>(std::move(inner), *this);
  return result;
}

MidiResult RecordingMidiServices::OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) {
  std::unique_ptr<MidiOutDevice> inner;
  const MidiResult result = m_inner.OutOpen(id, inner);
  Record("out.open", result);
  if (result == MIDI_NOERROR)
    device = std::make_unique<RecordingOutDevice>(std::move(inner), *this);
  return result;
}

std::string InErrorText(MidiResult code) {
  return std::string("in:") + MidiResultText(code);
}

std::string OutErrorText(MidiResult code) {
  return std::string("out:") + MidiResultText(code);
}

MidiResult RecordingMidiServices::InGetErrorText(MidiResult code, char* text, uint32_t size) {
  // snprintf cuts the text to fit `size`, terminating zero included; the lookup itself reports
  // success whatever the code and is not logged.
  std::snprintf(text, size, "%s", InErrorText(code).c_str());
  return MIDI_NOERROR;
}

MidiResult RecordingMidiServices::OutGetErrorText(MidiResult code, char* text, uint32_t size) {
  std::snprintf(text, size, "%s", OutErrorText(code).c_str());
  return MIDI_NOERROR;
}
