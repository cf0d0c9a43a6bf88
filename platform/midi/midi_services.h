// The seam between the program and the system's MIDI services: device counts and names, opening
// and closing devices, System Exclusive receive buffers with a done flag and a byte count, one
// long-message send, and an error text for every failure code. A backend (ALSA, JACK, the
// in-process loopback to the simulated sampler) does not implement these classes: it implements
// the smaller MidiBackend (midi_backend.h), and BufferedMidiServices makes these of any backend. A
// transfer finds them in its context.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock/clock.h"

// Result codes. Every backend reports its failures with these; the texts are in midi_errors.cpp.
// The numbers are the system's own (WinMM's), which the Windows backend passes through as they
// come; a dropped result fails to build.
enum class [[nodiscard]] MidiResult : uint32_t{
    MIDI_NOERROR = 0,
    MIDI_ERR_ERROR = 1,          // unspecified failure
    MIDI_ERR_BADDEVICEID = 2,    // device id out of range
    MIDI_ERR_NOTENABLED = 3,     // driver failed to enable
    MIDI_ERR_ALLOCATED = 4,      // device already in use
    MIDI_ERR_INVALHANDLE = 5,    // device not open, or already closed
    MIDI_ERR_NODRIVER = 6,       // no MIDI service (no ALSA sequencer, no JACK server)
    MIDI_ERR_NOMEM = 7,          // out of memory
    MIDI_ERR_INVALPARAM = 11,    // a bad argument
    MIDI_ERR_UNPREPARED = 64,    // the buffer header was not prepared
    MIDI_ERR_STILLPLAYING = 65,  // buffers are still queued
    MIDI_ERR_NOTREADY = 67,      // the device is busy
    MIDI_ERR_GONE = 68,          // the device went away (unplugged, server stopped)
    MIDI_ERR_SENDFAILED = 69,    // the message could not be handed to the system
};
using enum MidiResult;
static_assert(static_cast<uint32_t>(MIDI_NOERROR) == 0);
static_assert(static_cast<uint32_t>(MIDI_ERR_BADDEVICEID) == 2);
static_assert(static_cast<uint32_t>(MIDI_ERR_ALLOCATED) == 4);
static_assert(static_cast<uint32_t>(MIDI_ERR_INVALPARAM) == 11);
static_assert(static_cast<uint32_t>(MIDI_ERR_UNPREPARED) == 64);
static_assert(static_cast<uint32_t>(MIDI_ERR_SENDFAILED) == 69);

// Flags of MidiHdr::dwFlags.
constexpr uint32_t MHDR_DONE = 0x00000001;      // the service has handed the buffer back
constexpr uint32_t MHDR_PREPARED = 0x00000002;  // set by PrepareHeader
constexpr uint32_t MHDR_INQUEUE = 0x00000004;   // queued for input
// Handed back with a message that another status byte (a note-on, say) cut short: what it held
// ends there, and the rest of that message will never come.
constexpr uint32_t MHDR_CUT = 0x00000008;

// One System Exclusive buffer. For input the backend writes the received bytes into lpData and
// their count into dwBytesRecorded, then sets MHDR_DONE (release) and notifies the services'
// DoneSignal. Whoever reads MHDR_DONE (acquire) may then read the bytes. Buffers are handed back in
// the order in which they were queued; a message longer than a buffer goes on in the next one.
struct MidiHdr {
  uint8_t* lpData = nullptr;
  uint32_t dwBufferLength = 0;
  uint32_t dwBytesRecorded = 0;
  std::atomic<uint32_t> dwFlags{0};

  bool Done() const { return (dwFlags.load(std::memory_order_acquire) & MHDR_DONE) != 0; }
};

class MidiInDevice {
 public:
  virtual ~MidiInDevice() = default;
  virtual MidiResult PrepareHeader(MidiHdr* hdr) = 0;
  virtual MidiResult UnprepareHeader(MidiHdr* hdr) = 0;
  // Queues a prepared buffer: clears MHDR_DONE and dwBytesRecorded.
  virtual MidiResult AddBuffer(MidiHdr* hdr) = 0;
  virtual MidiResult Start() = 0;
  virtual MidiResult Stop() = 0;
  // Stops input and hands every queued buffer back (MHDR_DONE set, what arrived recorded).
  virtual MidiResult Reset() = 0;
  // Releases the device; the object is destroyed afterwards whatever Close returns.
  virtual MidiResult Close() = 0;
  // True once the device or the MIDI server has gone away (unplugged, server stopped): nothing
  // more will come. The services' DoneSignal fires when it happens, so a waiter wakes.
  virtual bool Lost() const { return false; }
  // The process cycles the MIDI server dropped since the device opened (a JACK server's xruns),
  // in which messages may have been lost on the way; 0 where a server drops none.
  virtual uint64_t DroppedCycles() const { return 0; }
};

class MidiOutDevice {
 public:
  virtual ~MidiOutDevice() = default;
  virtual MidiResult PrepareHeader(MidiHdr* hdr) = 0;
  virtual MidiResult UnprepareHeader(MidiHdr* hdr) = 0;
  // Sends the first dwBufferLength bytes of lpData as one message. Clears MHDR_DONE first and
  // sets it (and notifies the DoneSignal) once the bytes have gone, possibly before returning.
  virtual MidiResult LongMsg(MidiHdr* hdr) = 0;
  virtual MidiResult Reset() = 0;
  virtual MidiResult Close() = 0;
  // As MidiInDevice::Lost.
  virtual bool Lost() const { return false; }
};

class MidiServices {
 public:
  virtual ~MidiServices() = default;
  virtual uint32_t InGetNumDevs() = 0;
  virtual uint32_t OutGetNumDevs() = 0;
  // The device's product-style name, at most 31 characters.
  virtual MidiResult InGetDevName(uint32_t id, std::string& name) = 0;
  virtual MidiResult OutGetDevName(uint32_t id, std::string& name) = 0;
  // The id is the chosen device index as the program holds it; any value may come, and one
  // outside 0 .. count - 1 gives MIDI_ERR_BADDEVICEID.
  virtual MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) = 0;
  virtual MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) = 0;
  // The text of a result code, NUL-terminated, cut to fit `size` bytes.
  virtual MidiResult InGetErrorText(MidiResult code, char* text, uint32_t size);
  virtual MidiResult OutGetErrorText(MidiResult code, char* text, uint32_t size);
  // Fires whenever any buffer of these services is handed back or a send completes.
  virtual WakeSignal& DoneSignal() = 0;
};

// The text of a result code, as the default error-text operations give it.
const char* MidiResultText(MidiResult code);
