// The files a run is writing, for a run that a signal has to end before it can end by itself (it
// waits on something that never comes back: a MIDI system that does not answer, a library call
// that hangs): the part of a file that can be made again goes, what a Get received stays, and a
// line says each. The signal's watcher settles them just before the process ends; the writers
// remember and forget them as they go.
#pragma once

#include <string>

enum class AtForcedStop {
  kRemove,         // a part of a file that can be made again (a convert's, a picture's)
  kKeepIfWritten,  // what a Get received: kept when it holds anything, else removed if made here
};

// An id for ForgetFileInProgress; -1 when none could be kept (the file then stays as it is).
int RememberFileInProgress(const std::string& path, AtForcedStop rule, bool madeByThisRun);
void ForgetFileInProgress(int id);

// Removes or keeps each file remembered, and writes one line to standard error for each that
// held anything, past the C library's buffers (the program's own thread may hold their lock).
void SettleFilesInProgress();
