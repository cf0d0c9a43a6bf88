// The status every endpoint operation and the transfer driver return. A status that is dropped
// fails to build: each caller either acts on it or says, through IgnoreStatus, why it need not.
#pragma once

#include <cstdint>

enum class [[nodiscard]] DumpStatus : int16_t{
    DUMP_OK = 0,         // success
    DUMP_FAILED = 1,     // failure; the user has already been told
    DUMP_CANCELLED = 2,  // the user dismissed a file dialog; nothing is told
};
using enum DumpStatus;

static_assert(static_cast<int16_t>(DUMP_OK) == 0);
static_assert(static_cast<int16_t>(DUMP_FAILED) == 1);
static_assert(static_cast<int16_t>(DUMP_CANCELLED) == 2);

// The number a status stands for, where one crosses into bytes, a log or an exit status.
constexpr int16_t DumpStatusValue(DumpStatus status) {
  return static_cast<int16_t>(status);
}
