// The status every endpoint operation and the transfer driver return.
#pragma once

#include <cstdint>

using DumpStatus = int16_t;

constexpr DumpStatus DUMP_OK = 0;         // success
constexpr DumpStatus DUMP_FAILED = 1;     // failure; the user has already been told
constexpr DumpStatus DUMP_CANCELLED = 2;  // the user dismissed a file dialog; nothing is told
