// The options a GUI is started with: written to arguments by the command line and read back by
// the GUIs, with nothing lost on the way, and only the GUI's own words taken.
#include "session/gui_start_options.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

void ExpectSame(const GuiStartOptions& read, const GuiStartOptions& given) {
  EXPECT_EQ(read.run.simulator, given.run.simulator);
  EXPECT_EQ(read.run.simPaced, given.run.simPaced);
  EXPECT_EQ(read.run.force, given.run.force);
  EXPECT_EQ(read.run.simDumps, given.run.simDumps);
  EXPECT_EQ(read.run.in, given.run.in);
  EXPECT_EQ(read.run.out, given.run.out);
  EXPECT_EQ(read.run.log, given.run.log);
  EXPECT_EQ(read.documentFile, given.documentFile);
}

TEST(GuiStartOptions, WhatTheCommandLinePassesOnIsWhatTheGuiReads) {
  struct Case {
    const char* name;
    GuiStartOptions options;
    Words words;
  };
  GuiStartOptions everything;
  everything.run.simulator = true;
  everything.run.simPaced = true;
  everything.run.force = true;
  everything.run.simDumps = {"full", "my bank.fzb"};
  everything.run.in = "fz-1";
  everything.run.out = "0";
  everything.run.log = "run.log";
  everything.documentFile = "voice.fzv";
  GuiStartOptions simulator;
  simulator.run.simulator = true;
  GuiStartOptions dashDocument;
  // A document whose name looks like an option, and values that do.
  dashDocument.documentFile = "--simulator";
  dashDocument.run.in = "--out";
  dashDocument.run.log = "-";
  GuiStartOptions emptyDocument;
  emptyDocument.documentFile = "";
  const Case cases[] = {
      {"Nothing", {}, {"--"}},
      {"TheSimulator", simulator, {"--simulator", "--"}},
      {"Everything",
       everything,
       {"--simulator", "--sim-paced", "--force", "--sim-dump", "full", "--sim-dump", "my bank.fzb",
        "--in", "fz-1", "--out", "0", "--log", "run.log", "--", "voice.fzv"}},
      {"OptionLikeWords", dashDocument, {"--in", "--out", "--log", "-", "--", "--simulator"}},
      {"AnEmptyDocumentName", emptyDocument, {"--", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Words words = GuiStartArguments(c.options);
    EXPECT_EQ(words, c.words);
    GuiStartOptions read;
    std::string wrong = "(none)";
    ASSERT_TRUE(ReadGuiStartArguments(words, read, wrong)) << wrong;
    ExpectSame(read, c.options);
    EXPECT_EQ(wrong, "(none)");
  }
}

TEST(GuiStartOptions, WordsTheGuiDoesNotTakeAreRefusedByTheFirstOfThem) {
  struct Case {
    Words words;
    const char* wrong;
  };
  const Case cases[] = {
      {{"--yes"}, "--yes"},
      {{"get", "x.fzv"}, "x.fzv"},
      {{"a.fzv", "b.fzv"}, "b.fzv"},
      {{"--", "a.fzv", "b.fzv"}, "b.fzv"},
      // An option without its value.
      {{"--simulator", "--log"}, "--log"},
      {{"--sim-dump"}, "--sim-dump"},
      {{"--in"}, "--in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    GuiStartOptions read;
    std::string wrong;
    EXPECT_FALSE(ReadGuiStartArguments(c.words, read, wrong));
    EXPECT_EQ(wrong, c.wrong);
  }
  // Without "--" as well: what the user may type when starting the GUI's program alone.
  GuiStartOptions read;
  std::string wrong;
  ASSERT_TRUE(ReadGuiStartArguments({"voice.fzv", "--simulator"}, read, wrong)) << wrong;
  EXPECT_TRUE(read.run.simulator);
  EXPECT_EQ(read.documentFile, "voice.fzv");
}

}  // namespace
