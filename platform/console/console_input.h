// What the console front end asks of the system's console: whether a stream is a terminal, and a
// wait for input that a cancel ends. One implementation per system: console_input_posix.cpp,
// console_input_win.cpp.
#pragma once

#include <cstdio>

// True when the stream is a terminal (a console window on Windows), not a file or a pipe.
bool IsTerminal(std::FILE* stream);

// Makes `in` ready for WaitForInputOrCancel: unbuffered where the wait looks at the system's
// input, so that what the wait says is there is all there is to read.
void PrepareInputForWaits(std::FILE* in);

// Until `in` has something to read (true) or `cancelled` (SignalCancel::CancelledFd) has been
// signalled (false). Without a `cancelled` (-1) it returns true at once.
bool WaitForInputOrCancel(std::FILE* in, int cancelled);
