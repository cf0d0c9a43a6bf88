// A run made from its options, as every front end makes it: the simulated sampler's dumps, the
// log and its refusals, and what a GUI's run holds beside the command line's.
#include "session/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "session/gui_simulator.h"
#include "tests/support/temp_dir.h"
#include "transfer/dump_header.h"

namespace {

std::vector<uint8_t> KindsOf(const std::vector<SimDump>& dumps) {
  std::vector<uint8_t> kinds;
  for (const SimDump& dump : dumps)
    kinds.push_back(dump.header.dataType);
  return kinds;
}

RunSetup GuiSetup() {
  RunSetup setup;
  setup.face = RunFace::kGui;
  setup.chooseDevicesNow = false;
  return setup;
}

TEST(ProgramRun, TheSimulatedSamplerHoldsTheDumpsGivenInTurn) {
  struct Case {
    const char* name;
    std::vector<std::string> simDumps;
    std::vector<uint8_t> kinds;       // of the run's dumps
    std::vector<uint8_t> guiArchive;  // what a GUI's archive is sent
  };
  const Case cases[] = {
      {"NoneGiven",
       {},
       {kDataTypeVoice},
       {kDataTypeVoice, kDataTypeBank, kDataTypeFull, kDataTypeEffect}},
      {"OneGiven", {"full"}, {kDataTypeFull}, {kDataTypeFull}},
      {"SeveralGiven",
       {"effect", "bank", "voice"},
       {kDataTypeEffect, kDataTypeBank, kDataTypeVoice},
       {kDataTypeEffect, kDataTypeBank, kDataTypeVoice}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.simulator = true;
    options.simDumps = c.simDumps;
    RunError error;
    const std::unique_ptr<ProgramRun> cli = ProgramRun::Make(options, RunSetup{}, error);
    ASSERT_TRUE(cli) << error.text;
    EXPECT_EQ(KindsOf(cli->SimDumps()), c.kinds);
    ASSERT_NE(cli->Simulator(), nullptr);
    EXPECT_EQ(cli->SystemMidi(), nullptr);
    EXPECT_EQ(cli->GuiSimulated(), nullptr);

    const std::unique_ptr<ProgramRun> gui = ProgramRun::Make(options, GuiSetup(), error);
    ASSERT_TRUE(gui) << error.text;
    ASSERT_NE(gui->GuiSimulated(), nullptr);
    EXPECT_EQ(gui->Simulator(), nullptr);
    EXPECT_EQ(gui->Services(), &gui->GuiSimulated()->Services());
    EXPECT_EQ(KindsOf(gui->GuiSimulated()->ArchiveDumps()), c.guiArchive);
    // One in memory: a simulated run neither reads nor writes the user's stored choice.
    ASSERT_NE(gui->StoredProfile(), nullptr);
  }
}

TEST(ProgramRun, ADumpThatCannotBeHadIsAUsageErrorOnlyWhenNothingIsThere) {
  TempDir dir;
  WriteWholeFile(dir.File("notes.txt"), {'h', 'i'});
  struct Case {
    std::string choice;
    bool usage;
  };
  for (const Case& c : {Case{"nonsense", true}, Case{dir.File("notes.txt"), false}}) {
    SCOPED_TRACE(c.choice);
    RunOptions options;
    options.simulator = true;
    options.simDumps = {"voice", c.choice};
    options.log = dir.File("run.log");
    RunError error;
    EXPECT_FALSE(ProgramRun::Make(options, GuiSetup(), error));
    EXPECT_EQ(error.usage, c.usage);
    EXPECT_NE(error.text.find("--sim-dump " + c.choice + ": not voice"), std::string::npos)
        << error.text;
    // Refused before anything was made.
    EXPECT_FALSE(std::filesystem::exists(dir.File("run.log")));
  }
}

// A GUI has no window to ask in when its run is made: only --force lets the log replace what is
// there, and the refusal is the command line's. The command line asks its console.
TEST(ProgramRun, ALogReplacesWhatIsThereOnlyWhenAllowed) {
  struct Case {
    const char* name;
    bool force;
    std::function<bool(const std::string&)> mayReplace;
    bool made;
    const char* said;
  };
  std::vector<std::string> asked;
  const auto answer = [&asked](bool yes) {
    return [&asked, yes](const std::string& question) {
      asked.push_back(question);
      return yes;
    };
  };
  const Case cases[] = {
      {"AGuiWithoutForce", false, nullptr, false,
       "\"%\" already exists. Replace it? No: give --force to allow it."},
      {"AGuiWithForce", true, nullptr, true, ""},
      {"AskedAndNo", true, answer(false), false, ""},
      {"AskedAndYes", false, answer(true), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteWholeFile(dir.File("target.txt"), {'k', 'e', 'e', 'p'});
    const std::string log = dir.File("run.log");
    // A link where the system makes one; else (a Windows build) an earlier log.
    const std::vector<uint8_t> earlier = {'o', 'l', 'd'};
    std::error_code noLink;
    std::filesystem::create_symlink(dir.File("target.txt"), log, noLink);
    if (noLink)
      WriteWholeFile(log, earlier);
    asked.clear();
    RunOptions options;
    options.simulator = true;
    options.force = c.force;
    options.log = log;
    RunSetup setup = GuiSetup();
    setup.mayReplace = c.mayReplace;
    RunError error;
    std::unique_ptr<ProgramRun> run = ProgramRun::Make(options, setup, error);
    EXPECT_EQ(run != nullptr, c.made);
    std::string said = c.said;
    if (const size_t at = said.find('%'); at != std::string::npos)
      said.replace(at, 1, log);
    EXPECT_EQ(error.text, said);
    EXPECT_EQ(asked.size(), c.mayReplace ? 1u : 0u);
    if (run) {
      EXPECT_EQ(run->End(), "");
    }
    EXPECT_EQ(ReadWholeFile(dir.File("target.txt")), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    if (!noLink)
      EXPECT_EQ(std::filesystem::is_symlink(log), !c.made);
    else
      EXPECT_EQ(ReadWholeFile(log) == earlier, !c.made);
  }
}

}  // namespace
