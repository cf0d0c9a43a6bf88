// Pass-through MIDI services and devices: a layer that watches or logs the traffic derives from
// these and overrides only the calls it cares about.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/midi/midi_services.h"

class ForwardingMidiServices : public MidiServices {
 public:
  explicit ForwardingMidiServices(MidiServices& inner) : m_inner(inner) {}

  uint32_t InGetNumDevs() override { return m_inner.InGetNumDevs(); }
  uint32_t OutGetNumDevs() override { return m_inner.OutGetNumDevs(); }
  MidiResult InGetDevName(uint32_t id, std::string& name) override {
    return m_inner.InGetDevName(id, name);
  }
  MidiResult OutGetDevName(uint32_t id, std::string& name) override {
    return m_inner.OutGetDevName(id, name);
  }
  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override {
    return m_inner.InOpen(id, device);
  }
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override {
    return m_inner.OutOpen(id, device);
  }
  MidiResult InGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return m_inner.InGetErrorText(code, text, size);
  }
  MidiResult OutGetErrorText(MidiResult code, char* text, uint32_t size) override {
    return m_inner.OutGetErrorText(code, text, size);
  }
  WakeSignal& DoneSignal() override { return m_inner.DoneSignal(); }

 protected:
  MidiServices& m_inner;
};

class ForwardingMidiInDevice : public MidiInDevice {
 public:
  explicit ForwardingMidiInDevice(std::unique_ptr<MidiInDevice> inner)
      : m_inner(std::move(inner)) {}

  MidiResult PrepareHeader(MidiHdr* hdr) override { return m_inner->PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_inner->UnprepareHeader(hdr); }
  MidiResult AddBuffer(MidiHdr* hdr) override { return m_inner->AddBuffer(hdr); }
  MidiResult Start() override { return m_inner->Start(); }
  MidiResult Stop() override { return m_inner->Stop(); }
  MidiResult Reset() override { return m_inner->Reset(); }
  MidiResult Close() override { return m_inner->Close(); }
  bool Lost() const override { return m_inner->Lost(); }
  uint64_t DroppedCycles() const override { return m_inner->DroppedCycles(); }

 protected:
  std::unique_ptr<MidiInDevice> m_inner;
};

class ForwardingMidiOutDevice : public MidiOutDevice {
 public:
  explicit ForwardingMidiOutDevice(std::unique_ptr<MidiOutDevice> inner)
      : m_inner(std::move(inner)) {}

  MidiResult PrepareHeader(MidiHdr* hdr) override { return m_inner->PrepareHeader(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_inner->UnprepareHeader(hdr); }
  MidiResult LongMsg(MidiHdr* hdr) override { return m_inner->LongMsg(hdr); }
  MidiResult Reset() override { return m_inner->Reset(); }
  MidiResult Close() override { return m_inner->Close(); }
  bool Lost() const override { return m_inner->Lost(); }

 protected:
  std::unique_ptr<MidiOutDevice> m_inner;
};
