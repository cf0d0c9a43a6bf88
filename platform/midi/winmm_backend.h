// The Windows multimedia MIDI services (WinMM) as a backend: the devices WinMM lists, opened with
// a callback that hands received System Exclusive buffers and short messages to the sink, and
// long-message sends. The buffers the port expects are the buffer layer's, above this one.
#pragma once

#include <memory>

#include "platform/midi/buffered_midi_services.h"
#include "platform/midi/midi_backend.h"
#include "platform/midi/midi_services.h"

struct WinmmApi;

// The functions of winmm.dll (the table is in winmm_api.h).
const WinmmApi& SystemWinmmApi();

// The table is not owned and must outlive the backend; SystemWinmmApi() is winmm.dll itself.
std::unique_ptr<MidiBackend> CreateWinmmBackend(const WinmmApi& api);

// The buffer layer over any backend, with the error texts WinMM gives for its own codes
// (midiInGetErrorTextA, midiOutGetErrorTextA). The codes that only this program raises (a device
// gone, a send the backend refused) keep the program's own texts: WinMM's for those numbers speak
// of a MIDI mapper setup.
class WinmmTextMidiServices : public BufferedMidiServices {
 public:
  WinmmTextMidiServices(MidiBackend& backend, const WinmmApi& api)
      : BufferedMidiServices(backend), m_api(api) {}

  MidiResult InGetErrorText(MidiResult code, char* text, uint32_t size) override;
  MidiResult OutGetErrorText(MidiResult code, char* text, uint32_t size) override;

 private:
  const WinmmApi& m_api;
};

// The system's MIDI services on Windows: WinMM's devices with the buffer layer and WinMM's error
// texts on top, owning both.
std::unique_ptr<MidiServices> CreateWinmmMidiServices(const WinmmApi& api);
