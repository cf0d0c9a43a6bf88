// What the command line sets up in the process before anything else, and its arguments as UTF-8.
// One implementation per system: process_setup_posix.cpp, process_setup_win.cpp.
#pragma once

#include <string>
#include <vector>

// POSIX: a file-size limit fails a write like a full disk, with a reason, instead of killing the
// program half-way through a file. Windows: the console shows the program's UTF-8 text.
void PrepareProcess();

// The program's arguments in UTF-8: on Windows from the wide command line, since the narrow
// arguments hold only what the system's code page can spell.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
