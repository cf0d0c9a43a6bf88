// The local calendar time of a moment, thread-safe: local_time_posix.cpp, local_time_win.cpp.
#pragma once

#include <ctime>

std::tm LocalTime(std::time_t seconds);
