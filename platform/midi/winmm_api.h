// The WinMM MIDI functions the WinMM backend calls, reached through one table: the system's own
// by default, a test double's in the tests (there is no MIDI device to test against otherwise).
#pragma once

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

// The functions of winmm.dll.
const WinmmApi& SystemWinmmApi();
