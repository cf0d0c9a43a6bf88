/*
 * Turns a GUI's start options into a list of words and reads such a list back. Two tables pair an
 * option's name with the RunOptions member it fills, and both directions walk them, so an entry
 * added to a table is written and read alike. The repeatable --sim-dump is handled apart from the
 * tables.
 */
#include "session/gui_start_options.h"

#include <utility>

namespace {

struct Flag {
  const char* name;
  bool RunOptions::*value;
};
constexpr Flag kFlags[] = {
    {"--simulator", &RunOptions::simulator},
    {"--sim-paced", &RunOptions::simPaced},
    {"--force", &RunOptions::force},
};

struct Valued {
  const char* name;
  std::string RunOptions::*value;
};
constexpr Valued kValued[] = {
    {"--in", &RunOptions::in},
    {"--out", &RunOptions::out},
    {"--log", &RunOptions::log},
};

constexpr const char* kSimDump = "--sim-dump";
constexpr const char* kOptionsEnd = "--";

}  // namespace

std::vector<std::string> GuiStartArguments(const GuiStartOptions& options) {
  std::vector<std::string> words;
  for (const Flag& flag : kFlags) {
    if (options.run.*flag.value)
      words.push_back(flag.name);
  }
  for (const std::string& dump : options.run.simDumps) {
    words.push_back(kSimDump);
    words.push_back(dump);
  }
  for (const Valued& valued : kValued) {
    // An empty string counts as not given and leaves no words; it reads back as the default.
    if (!(options.run.*valued.value).empty()) {
      words.push_back(valued.name);
      words.push_back(options.run.*valued.value);
    }
  }
  words.push_back(kOptionsEnd);
  if (options.documentFile)
    words.push_back(*options.documentFile);
  return words;
}

bool ReadGuiStartArguments(const std::vector<std::string>& words, GuiStartOptions& options,
                           std::string& wrong) {
  // Nothing of an earlier read stays. After a failure `options` holds what was read before the
  // refused word.
  options = {};
  bool optionsEnd = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool hasValue = i + 1 < words.size();
    bool taken = false;
    if (!optionsEnd) {
      for (const Flag& flag : kFlags) {
        if (word == flag.name) {
          options.run.*flag.value = true;
          taken = true;
        }
      }
      for (const Valued& valued : kValued) {
        // The next word is taken as it stands, so "--in --force" sets `in` to "--force". As the
        // last word, "--in" is not taken and ends as `wrong`.
        if (word == valued.name && hasValue) {
          options.run.*valued.value = words[++i];
          taken = true;
        }
      }
      if (word == kSimDump && hasValue) {
        options.run.simDumps.push_back(words[++i]);
        taken = true;
      } else if (word == kOptionsEnd) {
        optionsEnd = true;
        taken = true;
      }
    }
    if (taken)
      continue;
    if ((optionsEnd || word.empty() || word[0] != '-') && !options.documentFile) {
      options.documentFile = word;
      continue;
    }
    wrong = word;
    return false;
  }
  return true;
}
