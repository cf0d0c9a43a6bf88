#include "tests/support/fault_injection.h"

namespace {

class FaultyInDevice : public ForwardingMidiInDevice {
 public:
  FaultyInDevice(std::unique_ptr<MidiInDevice> inner, FaultInjectingMidiServices& faults)
      : ForwardingMidiInDevice(std::move(inner)), m_faults(faults) {}

  MidiResult PrepareHeader(MidiHdr* hdr) override {
    return Or(MidiCall::kInPrepareHeader, [&] { return m_inner->PrepareHeader(hdr); });
  }
  MidiResult AddBuffer(MidiHdr* hdr) override {
    return Or(MidiCall::kInAddBuffer, [&] { return m_inner->AddBuffer(hdr); });
  }
  MidiResult Start() override {
    return Or(MidiCall::kInStart, [&] { return m_inner->Start(); });
  }
  MidiResult Stop() override {
    return Or(MidiCall::kInStop, [&] { return m_inner->Stop(); });
  }
  MidiResult Reset() override {
    return Or(MidiCall::kInReset, [&] { return m_inner->Reset(); });
  }
  MidiResult Close() override {
    const MidiResult injected = m_faults.Injected(MidiCall::kInClose);
    const MidiResult result = m_inner->Close();
    return injected != MIDI_NOERROR ? injected : result;
  }

 private:
  template <class Call>
  MidiResult Or(MidiCall call, Call inner) {
    const MidiResult injected = m_faults.Injected(call);
    return injected != MIDI_NOERROR ? injected : inner();
  }

  FaultInjectingMidiServices& m_faults;
};

class FaultyOutDevice : public ForwardingMidiOutDevice {
 public:
  FaultyOutDevice(std::unique_ptr<MidiOutDevice> inner, FaultInjectingMidiServices& faults)
      : ForwardingMidiOutDevice(std::move(inner)), m_faults(faults) {}

  MidiResult PrepareHeader(MidiHdr* hdr) override {
    const MidiResult injected = m_faults.Injected(MidiCall::kOutPrepareHeader);
    return injected != MIDI_NOERROR ? injected : m_inner->PrepareHeader(hdr);
  }
  MidiResult LongMsg(MidiHdr* hdr) override {
    const MidiResult injected = m_faults.Injected(MidiCall::kOutLongMsg);
    return injected != MIDI_NOERROR ? injected : m_inner->LongMsg(hdr);
  }

 private:
  FaultInjectingMidiServices& m_faults;
};

}  // namespace

void FaultInjectingMidiServices::FailCall(MidiCall call, MidiResult code, int nth) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failures[static_cast<size_t>(call)] = Failure{true, code, nth, 0};
}

MidiResult FaultInjectingMidiServices::Injected(MidiCall call) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Failure& f = m_failures[static_cast<size_t>(call)];
  if (!f.armed)
    return MIDI_NOERROR;
  if (f.nth < 0)
    return f.code;
  if (f.calls++ == f.nth) {
    f.armed = false;
    return f.code;
  }
  return MIDI_NOERROR;
}

MidiResult FaultInjectingMidiServices::InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) {
  if (const MidiResult injected = Injected(MidiCall::kInOpen); injected != MIDI_NOERROR)
    return injected;
  std::unique_ptr<MidiInDevice> inner;
  if (const MidiResult result = m_inner.InOpen(id, inner); result != MIDI_NOERROR)
    return result;
  device = std::make_unique<FaultyInDevice>(std::move(inner), *this);
  return MIDI_NOERROR;
}

MidiResult FaultInjectingMidiServices::OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) {
  if (const MidiResult injected = Injected(MidiCall::kOutOpen); injected != MIDI_NOERROR)
    return injected;
  std::unique_ptr<MidiOutDevice> inner;
  if (const MidiResult result = m_inner.OutOpen(id, inner); result != MIDI_NOERROR)
    return result;
  device = std::make_unique<FaultyOutDevice>(std::move(inner), *this);
  return MIDI_NOERROR;
}
