// What a MIDI backend (ALSA, JACK, the in-process loopback) gives the program: ports that pass
// messages, and nothing more. Each opens, starts, stops, closes and sends, and hands the bytes it
// receives to a sink from any thread. The buffers, done flags and send checks that the port
// expects are written once, above every backend, in BufferedMidiServices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/midi/midi_services.h"

// Where an input hands what it receives. Called from any thread (the backend's own), one call at
// a time for one input, never after the input's Close has returned. Never throws.
class MidiInputSink {
 public:
  // Bytes in the order they arrived, split wherever the backend's system split them.
  virtual void Receive(const uint8_t* data, size_t size) = 0;
  // The message coming in will not be finished: what it holds so far is handed over now, as a
  // system does with a message that never ends.
  virtual void CutMessage() = 0;
  // The device or the MIDI server went away: nothing more will come.
  virtual void DeviceLost() = 0;

 protected:
  ~MidiInputSink() = default;
};

// Where an output says that a send has gone. Same rules as MidiInputSink.
class MidiSendSink {
 public:
  // One call for every Send that returned MIDI_NOERROR, possibly before Send returns.
  virtual void Sent() = 0;
  // The device or the MIDI server went away: nothing more will go.
  virtual void DeviceLost() = 0;

 protected:
  ~MidiSendSink() = default;
};

class MidiBackendInput {
 public:
  // Closes the input if Close has not.
  virtual ~MidiBackendInput() = default;
  // What arrives before Start and after Stop never reaches the buffers; a backend may still
  // pass it to the sink.
  virtual MidiResult Start() { return MIDI_NOERROR; }
  virtual MidiResult Stop() { return MIDI_NOERROR; }
  // Stops input to give the buffers back unfilled; to a backend the same as Stop, which a layer
  // in between (the log) can tell apart.
  virtual MidiResult Reset() { return Stop(); }
  // Once it returns, the sink is not called again.
  virtual MidiResult Close() = 0;
  // As MidiInDevice::DroppedCycles. Safe to call from any thread.
  virtual uint64_t DroppedCycles() const { return 0; }
};

class MidiBackendOutput {
 public:
  virtual ~MidiBackendOutput() = default;
  // One System Exclusive message, or the bytes left of one, as one event.
  virtual MidiResult Send(const uint8_t* data, size_t size) = 0;
  // Once it returns, the sink is not called again.
  virtual MidiResult Close() = 0;
};

class MidiBackend {
 public:
  virtual ~MidiBackend() = default;
  // The device lists; the counts list the devices afresh, the names and ids refer to that list.
  virtual uint32_t InputCount() = 0;
  virtual uint32_t OutputCount() = 0;
  virtual MidiResult InputName(uint32_t id, std::string& name) = 0;
  virtual MidiResult OutputName(uint32_t id, std::string& name) = 0;
  // Any id may come; one outside the list gives MIDI_ERR_BADDEVICEID.
  virtual MidiResult OpenInput(int32_t id, MidiInputSink& sink,
                               std::unique_ptr<MidiBackendInput>& input) = 0;
  virtual MidiResult OpenOutput(int32_t id, MidiSendSink& sink,
                                std::unique_ptr<MidiBackendOutput>& output) = 0;
  // True when, as with the system's MIDI services, only System Exclusive bytes reach the
  // receive buffers; false for a raw byte wire (the in-process cable), whose every byte does.
  virtual bool SysExOnly() const { return true; }
};
