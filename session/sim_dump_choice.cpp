/*
 * Turns the words given to --sim-dump into dumps, and a dump's header into a short phrase.
 * ChooseSimDumps takes the words in order through ChooseSimDump and stops at the first that fails;
 * only then does it ask NamesSomethingOnDisk, which tells a mistyped word from a file that was
 * refused.
 */
#include "session/sim_dump_choice.h"

#include <filesystem>

#include "platform/files/utf8_path.h"

bool ChooseSimDump(const std::string& choice, SimDump& dump, std::string& error) {
  if (choice.empty() || choice == "voice")
    dump = MakeVoiceDump();
  else if (choice == "bank")
    dump = MakeBankDump();
  else if (choice == "full")
    dump = MakeFullDump();
  else if (choice == "effect")
    dump = MakeEffectDump();
  else if (choice == "cut") {
    // Its header promises every block; the sampler ends the dump after half of them.
    dump = MakeVoiceDump();
    // Only the blocks are dropped, rounding down (9 become 4); the header keeps its count, so the
    // two disagree on purpose.
    dump.blocks.resize(dump.blocks.size() / 2);
  } else if (!LoadDumpFile(choice, dump, error)) {
    // The right side is built before it is assigned, so the loader's own reason, still in `error`,
    // ends up in the brackets.
    error = "--sim-dump " + choice +
            ": not voice, bank, full, effect or cut, and not a dump file (" + error + ")";
    return false;
  }
  return true;
}

bool ChooseSimDumps(const std::vector<std::string>& choices, std::vector<SimDump>& dumps,
                    std::string& error, bool& usage) {
  dumps.clear();
  // With no words given, one empty word stands in, which ChooseSimDump takes as a voice.
  for (const std::string& choice : choices.empty() ? std::vector<std::string>{""} : choices) {
    SimDump dump;
    if (!ChooseSimDump(choice, dump, error)) {
      // Set on failure only; after a success `usage` is as the caller left it.
      usage = !NamesSomethingOnDisk(choice);
      return false;
    }
    dumps.push_back(std::move(dump));
  }
  return true;
}

// The link itself is looked at, not its target. A path that cannot be examined for another reason
// than being absent counts as there.
bool NamesSomethingOnDisk(const std::string& choice) {
  std::error_code error;
  return std::filesystem::symlink_status(Utf8Path(choice), error).type() !=
         std::filesystem::file_type::not_found;
}

namespace {
std::string Count(unsigned n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string DescribeDump(const DumpHeader& header) {
  static const char* const kKinds[] = {"a full dump", "a voice", "a bank", "an effect"};
  // The check keeps the index inside the table: 3 is "an effect", 4 becomes "a dump of unknown
  // kind 4".
  const std::string kind = header.dataType < 4
                               ? kKinds[header.dataType]
                               : "a dump of unknown kind " + std::to_string(header.dataType);
  return kind + ": " + Count(header.totalBlocks, "block", "blocks") + " (" +
         Count(header.bankCount, "bank", "banks") + ", " +
         Count(header.voiceCount, "voice", "voices") + ", " +
         Count(header.waveBlocks, "wave block", "wave blocks") + ")";
}
