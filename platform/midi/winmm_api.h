// The WinMM MIDI functions the WinMM backend calls, reached through one table: the system's own
// by default, a test double's in the tests (there is no MIDI device to test against otherwise).
#pragma once

// The program's MIDI names first: <mmsystem.h> defines MHDR_DONE and its kin as macros, which
// would otherwise take the place of the program's constants of the same names and values.
#include "platform/midi/midi_services.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <mmsystem.h> needs what <windows.h> declares.
#include <mmsystem.h>

struct WinmmApi {
  decltype(&::midiInGetNumDevs) midiInGetNumDevs;
  decltype(&::midiOutGetNumDevs) midiOutGetNumDevs;
  decltype(&::midiInGetDevCapsW) midiInGetDevCapsW;
  decltype(&::midiOutGetDevCapsW) midiOutGetDevCapsW;
  decltype(&::midiInOpen) midiInOpen;
  decltype(&::midiInPrepareHeader) midiInPrepareHeader;
  decltype(&::midiInUnprepareHeader) midiInUnprepareHeader;
  decltype(&::midiInAddBuffer) midiInAddBuffer;
  decltype(&::midiInStart) midiInStart;
  decltype(&::midiInStop) midiInStop;
  decltype(&::midiInReset) midiInReset;
  decltype(&::midiInClose) midiInClose;
  decltype(&::midiOutOpen) midiOutOpen;
  decltype(&::midiOutPrepareHeader) midiOutPrepareHeader;
  decltype(&::midiOutUnprepareHeader) midiOutUnprepareHeader;
  decltype(&::midiOutLongMsg) midiOutLongMsg;
  decltype(&::midiOutReset) midiOutReset;
  decltype(&::midiOutClose) midiOutClose;
  decltype(&::midiInGetErrorTextA) midiInGetErrorTextA;
  decltype(&::midiOutGetErrorTextA) midiOutGetErrorTextA;
};
