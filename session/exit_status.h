// The exit statuses of every front end: the command line, the Qt GUI's program and the Win32 GUI's
// end a run with the same three values.
#pragma once

constexpr int kExitOk = 0;      // done, or cancelled
constexpr int kExitFailed = 1;  // failed; the messages have been shown
constexpr int kExitUsage = 2;   // bad usage
