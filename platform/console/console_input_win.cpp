#include <io.h>
#include <windows.h>

#include "platform/console/console_input.h"

namespace {

HANDLE SystemHandle(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// Takes the console's input records that are not a key going down (focus, mouse, a key let go)
// off the queue: they signal the handle but give the line reader nothing. True when a key press
// is waiting.
bool KeyPressWaiting(HANDLE console) {
  for (;;) {
    INPUT_RECORD record{};
    DWORD count = 0;
    if (!PeekConsoleInputW(console, &record, 1, &count) || count == 0)
      return false;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
      return true;
    ReadConsoleInputW(console, &record, 1, &count);
  }
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
  // _isatty() says yes to the NUL device too; only a console has a console mode.
  DWORD mode = 0;
  return stream && GetConsoleMode(SystemHandle(stream), &mode) != 0;
}

void PrepareInputForWaits(std::FILE*) {
  // The console hands over whole lines: the C library's buffer holds nothing the wait misses
  // between two lines.
}

bool WaitForInputOrCancel(std::FILE* in, int cancelled) {
  if (cancelled < 0)
    return true;
  const HANDLE event = reinterpret_cast<HANDLE>(static_cast<intptr_t>(cancelled));
  const HANDLE input = SystemHandle(in);
  DWORD mode = 0;
  const bool console = GetConsoleMode(input, &mode) != 0;
  // Input that is no console (a pipe, a file) is read as it comes; only the cancel is looked at.
  if (!console)
    return WaitForSingleObject(event, 0) != WAIT_OBJECT_0;
  const HANDLE handles[2] = {event, input};
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0)
      return false;
    if (woken != WAIT_OBJECT_0 + 1)
      return true;
    if (KeyPressWaiting(input))
      return true;
  }
}
