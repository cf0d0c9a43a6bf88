// The four kinds of dump a transfer carries, for tables of cases, and the byte-exact comparison
// of what arrived, with the first block that differs shown when it does not match.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "sim/simulated_sampler.h"
#include "tests/support/hex_dump.h"

struct DumpKind {
  const char* name;
  SimDump (*make)();
};

inline const DumpKind kDumpKinds[] = {
    {"Voice", [] { return MakeVoiceDump(3); }},
    {"Bank", MakeBankDump},
    {"Full", MakeFullDump},
    {"Effect", MakeEffectDump},
};

inline void ExpectSameBlocks(const std::vector<DumpBlock>& got,
                             const std::vector<DumpBlock>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i].bytes != want[i].bytes) {
      ADD_FAILURE() << "block " << i << " differs; got:\n"
                    << HexDump(got[i].bytes.data(), got[i].bytes.size()) << "\nwanted:\n"
                    << HexDump(want[i].bytes.data(), want[i].bytes.size());
      return;
    }
  }
}
