// The inputs a fuzz target is replayed on in the normal tests: its seeds (fuzz/corpus/TARGET) and
// every finding kept as a regression (fuzz/regressions/TARGET/WHAT-IS-WRONG/...).
#pragma once

#include <string>
#include <vector>

// Paths of every file under both folders, sorted; missing folders give none.
std::vector<std::string> FuzzInputsOf(const std::string& target);
