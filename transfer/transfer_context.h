// What one transfer uses, in one object that the front end makes and hands down explicitly (to
// StartTransfer and DoTransfer, the endpoints and the MIDI port): the user interface, the clock,
// the cancel request, the MIDI services with the chosen device indices, the MIDI time limits,
// what prepares a Send's source and what a Get checks of its destination early. Nothing of it is
// looked up in a process-wide slot.
#pragma once

#include <cstdint>

class CancelRequest;
class Clock;
class MidiServices;
class SourcePreparer;
class UserInterface;

// The time limits of the MIDI link: how long a receive buffer is awaited and the pause before a
// header is sent. Tests that run on a real clock shorten them; the program keeps the defaults.
struct MidiTiming {
  uint64_t receiveTimeoutMs = 30000;
  uint64_t headerPauseMs = 1000;
};

class TransferContext {
  UserInterface* m_ui;

 public:
  TransferContext(UserInterface& ui, Clock& clock_, CancelRequest& cancel_)
      : m_ui(&ui), clock(clock_), cancel(cancel_) {}
  // The same context, shown through another user interface (one that stands in front of it).
  TransferContext(const TransferContext& other, UserInterface& ui) : TransferContext(other) {
    m_ui = &ui;
  }
  TransferContext(const TransferContext&) = default;
  TransferContext& operator=(const TransferContext&) = delete;

  UserInterface& Ui() const { return *m_ui; }

  Clock& clock;
  CancelRequest& cancel;
  // Null when there is no MIDI service: opening a device then fails with the driver's text.
  MidiServices* midi = nullptr;
  // The devices to open: the front end copies g_nMidiInDev and g_nMidiOutDev here.
  int16_t midiInDev = 1;
  int16_t midiOutDev = 1;
  MidiTiming timing;
  // A Send reads what this makes of the chosen file; null: the file as it is.
  SourcePreparer* preparer = nullptr;
  // A Get refuses a file its folder cannot take as soon as it is chosen, before the sampler is
  // asked to send; otherwise that is found when the file is created, after the header.
  bool checkDestinationFolder = false;
  // The command line: its messages may name its options ("--resample makes a voice of it"),
  // which a GUI's must not.
  bool commandLine = false;
  // --force: a Get's file replaces one that took its name while the dump arrived. Without it,
  // only a file the user was asked about and said Yes to is replaced.
  bool replaceWithoutAsking = false;
};
