#include "platform/midi/winmm_api.h"

#include "platform/midi/winmm_backend.h"

const WinmmApi& SystemWinmmApi() {
  static const WinmmApi api{
      ::midiInGetNumDevs,
      ::midiOutGetNumDevs,
      ::midiInGetDevCapsW,
      ::midiOutGetDevCapsW,
      ::midiInOpen,
      ::midiInPrepareHeader,
      ::midiInUnprepareHeader,
      ::midiInAddBuffer,
      ::midiInStart,
      ::midiInStop,
      ::midiInReset,
      ::midiInClose,
      ::midiOutOpen,
      ::midiOutPrepareHeader,
      ::midiOutUnprepareHeader,
      ::midiOutLongMsg,
      ::midiOutReset,
      ::midiOutClose,
      ::midiInGetErrorTextA,
      ::midiOutGetErrorTextA,
  };
  return api;
}
