// --sim-dump KIND|FILE: the dump the simulated sampler holds for a Get, made up or read from a
// dump file.
#pragma once

#include <string>
#include <vector>

#include "sim/simulated_sampler.h"

// KIND is voice (also when `choice` is empty), bank, full, effect or cut (a voice the sampler
// cuts off half-way); anything else is read as a dump file. False with the reason in `error`.
bool ChooseSimDump(const std::string& choice, SimDump& dump, std::string& error);
// Whether anything stands at `choice` as a path (a dangling link included).
bool NamesSomethingOnDisk(const std::string& choice);

// "a voice: 9 blocks (1 voice, 8 wave blocks)": what a dump holds, in a few words.
std::string DescribeDump(const DumpHeader& header);

// Each --sim-dump of a run in turn; a made-up voice when none is given. False with the reason in
// `error`, and `usage` set when the word at fault is no kind and names nothing on disk (a
// mistyped option) rather than a file that is there and was refused.
bool ChooseSimDumps(const std::vector<std::string>& choices, std::vector<SimDump>& dumps,
                    std::string& error, bool& usage);
