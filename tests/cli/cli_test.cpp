// The tamblo program itself: its arguments, exit statuses and output, against the built-in
// simulated sampler.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/waveform_picture.h"
#include "sim/simulated_sampler.h"
#include "tests/cli/run_tamblo.h"
#include "tests/support/hex_dump.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_dir.h"

namespace {

using Args = std::vector<std::string>;

// Joins the words with single spaces for traces and failure messages: {"get", "x.fzv"} gives "get
// x.fzv". Nothing is quoted, so the text is for reading and not for running again.
std::string Joined(const Args& args) {
  std::string s;
  for (const auto& a : args)
    s += (s.empty() ? "" : " ") + a;
  return s;
}

// What a device listing that finds no device says of where it looked, on this machine and in
// this build (TAMBLO_SYSTEM_MIDI_BUILT: with the system's MIDI backends).
std::string NothingFoundLine() {
#ifdef TAMBLO_SYSTEM_MIDI_BUILT
  // F_OK asks only whether the device node exists, not whether it may be opened. The tests below
  // use the same check to decide what a listing can find, so the two must stay alike.
  return std::string("tamblo: ") +
         (access("/dev/snd/seq", F_OK) == 0 ? "the ALSA sequencer has no MIDI ports"
                                            : "no ALSA sequencer (/dev/snd/seq)") +
         " and no JACK server\n";
#else
  return "tamblo: this build has no MIDI system of its own (it was built without ALSA and JACK); "
         "use --simulator\n";
#endif
}

// GoogleTest builds a new fixture for each test, so both folders start empty there. Several runs
// inside one test share them, and many tests rely on that: one run makes a file which the next one
// reads, sends or refuses to replace.
class TambloCli : public ::testing::Test {
 protected:
  // Starts the program in the work folder, so that relative names in args land where File() and
  // m_work.List() look. The entries of env come in two forms here: NAME=value, and a bare NAME in
  // the tests that want no display.
  TambloRun Run(const Args& args, const std::vector<std::string>& env = {}) {
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string(), env);
  }
  std::string File(const std::string& name) const { return m_work.File(name); }
  // Gives the expected file contents as text, so that a mismatch shows readable hex. The dump goes
  // through SaveDumpFile into the config folder, where it cannot disturb the checks of
  // m_work.List(). The check inside is an EXPECT because GoogleTest's ASSERT macros need a
  // function returning void.
  std::string DumpBytes(const SimDump& dump) {
    const std::string path = m_config.File("expected");
    EXPECT_TRUE(SaveDumpFile(path, dump));
    return HexDump(ReadWholeFile(path));
  }
  // Looks for the profile's folder and not for the file in it, so even an empty folder left by a
  // run fails. It has to be called after the runs it judges.
  void ExpectNoProfileWritten() {
    EXPECT_FALSE(std::filesystem::exists(m_config.Path() / "tamblo"))
        << "a run of the command line wrote the profile";
  }

  // The current folder of each run. Tests list it to prove that a refused run left no file behind.
  TempDir m_work;
  // Stands in for the user's configuration folder, which keeps the profile of whoever runs the
  // tests out of the results. It also holds helper files that must not show up in m_work.
  TempDir m_config;
};

// One refused command line. errPart need only occur somewhere in the error output, so a row can be
// as strict as it likes: one that spells out the line breaks also fixes where its line ends.
struct UsageCase {
  Args args;
  const char* errPart;
};

TEST_F(TambloCli, BadArgumentsGiveUsageAndStatus2) {
  // The rows cover missing words, words too many, unknown options, devices that do not exist, a
  // bad --sim-dump and a first word that is no command. "x.y" could be a command or a file, so its
  // row wants both messages, one after the other.
  const UsageCase cases[] = {
      {{"get"}, "FILE is required"},
      {{"send"}, "FILE is required"},
      {{"get", "a.fzv", "b.fzv"}, "not expected: b.fzv"},
      {{"devices", "extra"}, "not expected: extra"},
      {{"--bogus", "devices"}, "--bogus"},
      {{"--simulator", "--in", "nosuch", "devices"},
       "No MIDI input device is called \"nosuch\". The input devices are:\n  0  FZ-1 Simulator"},
      {{"--simulator", "--out", "1", "devices"}, "There is no MIDI output device 1"},
      {{"--simulator", "--sim-dump", "nonsense", "get", "x.fzv"}, "--sim-dump nonsense"},
      // A word that is neither a command nor a file never starts the GUI.
      {{"devcies"}, "tamblo: unknown command \"devcies\" (did you mean \"devices\"?)\nusage: "},
      {{"--simulator", "gte", "x.fzv"},
       "tamblo: unknown command \"gte\" (did you mean \"get\"?)\nusage: "},
      {{"help"}, "tamblo: unknown command \"help\" (did you mean \"--help\"?)\n"},
      {{"list"}, "tamblo: unknown command \"list\"\nusage: "},
      // A file's name or a path is a missing file, not a command.
      {{"piano.fzv"}, "tamblo: \"piano.fzv\": No such file or directory\nusage: "},
      {{"sub/missing.fzv"}, "tamblo: \"sub/missing.fzv\": No such file or directory\nusage: "},
      {{"Song.FLAC"}, "tamblo: \"Song.FLAC\": No such file or directory\nusage: "},
      {{"x.y"}, "tamblo: unknown command \"x.y\"\ntamblo: \"x.y\": No such file or directory\n"},
      {{"covnert", "a.wav", "b"}, "(did you mean \"convert\"?)"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TambloRun run = Run(c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    // A usage error leaves standard output empty, so a script that reads it gets nothing to
    // mistake for a result.
    EXPECT_EQ(run.out, "");
  }
  // Checked once after the loop, which is enough because files would pile up: a single refused run
  // that created its x.fzv would still be seen here.
  EXPECT_TRUE(m_work.List().empty());
}

TEST_F(TambloCli, HelpAndVersion) {
  for (const char* flag : {"--version", "-V"}) {
    SCOPED_TRACE(flag);
    const TambloRun run = Run({flag});
    EXPECT_EQ(run.status, 0);
    // The whole output is compared, so a new version number has to be entered here and in the test
    // of the simulator program below.
    EXPECT_EQ(run.out, "tamblo 0.3\n");
  }
  const TambloRun run = Run({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* part :
       {"get", "send", "devices", "--in", "--out", "--yes", "--simulator", "--force", "--log"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

// Returns the lines of more than `width` bytes, without their line breaks. With width 2,
// "ab\nabc\n" gives {"abc"}; a line of exactly the width passes. Text after the last line break is
// not measured, and a character of several bytes counts as several columns.
std::vector<std::string> LinesLongerThan(const std::string& text, size_t width) {
  std::vector<std::string> longer;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (end - start > width)
      longer.push_back(text.substr(start, end - start));
  return longer;
}

TEST_F(TambloCli, EachHelpFitsEightyColumnsAndListsWhatAppliesToItsCommand) {
  // Both lists hold plain substrings of the help. The second list matters as much as the first: it
  // catches an option offered by a command to which it does not apply.
  struct Case {
    Args args;
    std::vector<const char*> listed;
    std::vector<const char*> notListed;
  };
  // Substrings need care here. The convert row forbids "--in DEV" and not a bare "--in", which
  // would be found inside the "--into DIR" it must list. Entries that begin and end with a line
  // break want the option alone on its line, indented by two spaces.
  const Case cases[] = {
      {{"--help"}, {"--in DEV", "-f,--force", "-V,--version", "get", "convert"}, {}},
      {{"get", "--help"},
       {"FILE", "--in DEV", "--out DEV", "-y,--yes", "-f,--force", "--simulator", "--sim-dump",
        "--sim-paced", "--log FILE"},
       {"--version"}},
      // --force lets --log replace its file.
      {{"send", "--help"},
       {"FILE", "--in DEV", "--out DEV", "-y,--yes", "-f,--force", "--simulator", "--sim-paced",
        "--log FILE", "\n  --resample[=36000|18000|9000]\n", "\n  --channel mix|left|right\n",
        "\n  --normalize   "},
       {"--sim-dump", "{36000}", "Needs:", "REQUIRED", "TEXT"}},
      {{"devices", "--help"},
       {"--in DEV", "--out DEV", "--simulator", "--choose-in DEV", "--choose-out DEV"},
       {"--force", "--sim-dump", "--yes"}},
      // --picture's file is replaced only with -f.
      {{"info", "--help"}, {"FILE", "-f,--force"}, {"--in", "--simulator", "--yes"}},
      {{"convert", "--help"},
       {"IN", "OUT", "--into DIR", "-y,--yes", "-f,--force", "--resample[=36000|18000|9000]"},
       {"--in DEV", "--simulator", "{36000}", "Needs:", "REQUIRED"}},
      {{"archive", "--help"},
       {"DIR", "--count N", "--idle SECONDS", "--keep-duplicates", "--in DEV", "--sim-dump",
        "--log FILE"},
       {"--force", "--resample"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TambloRun run = Run(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    // Comparing with an empty list, and not just asking for emptiness, makes a failure print the
    // lines that are too long.
    EXPECT_EQ(LinesLongerThan(run.out, 80), std::vector<std::string>{}) << run.out;
    for (const char* option : c.listed)
      EXPECT_NE(run.out.find(option), std::string::npos) << option << "\n" << run.out;
    for (const char* option : c.notListed)
      EXPECT_EQ(run.out.find(option), std::string::npos) << option << "\n" << run.out;
  }
}

// No option means more when given again: every one of every command, given twice (also once
// before the command and once after it), is refused before anything runs.
TEST_F(TambloCli, AnOptionGivenTwiceIsAUsageError) {
  // A command with the words it needs, and the options to be doubled on it. An option is a list of
  // words because some carry a value, as {"--in", "0"} does.
  struct Command {
    Args words;
    std::vector<Args> options;  // each option as given once
  };
  // The options have names so that the rows stay short and the loop below can compare an option
  // with channel and normalize.
  const Args in = {"--in", "0"}, out = {"--out", "0"}, yes = {"--yes"}, force = {"--force"},
             sim = {"--simulator"}, paced = {"--sim-paced"}, log = {"--log", "x.log"},
             resample = {"--resample"}, channel = {"--channel", "left"},
             normalize = {"--normalize"};
  const Command commands[] = {
      // --sim-dump is a list: given again, the simulated sampler sends each in turn.
      {{"get", "x.fzv"}, {in, out, yes, {"-y"}, force, {"-f"}, sim, paced, log}},
      {{"send", "x.wav"}, {in, out, yes, sim, paced, log, resample, channel, normalize}},
      {{"devices"}, {in, out, sim, log, {"--choose-in", "0"}, {"--choose-out", "0"}}},
      {{"info", "x.fzv"}, {{"--picture", "x.png"}}},
      {{"convert", "x.wav", "x.fzv"}, {yes, force, resample, channel, normalize}},
  };
  // Appends one list to another. The first is taken by value, so the command's own words stay as
  // they are for the next option.
  const auto with = [](Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  std::vector<Args> runs;
  for (const Command& command : commands) {
    for (const Args& option : command.options) {
      // Doubles the option with its value: {"--in", "0"} becomes --in 0 --in 0. For channel the
      // whole line is then: send x.wav --resample --channel left --channel left. Without the
      // single --resample the run could be refused for want of it, and the test would not reach
      // the message it looks for.
      const Args twice = with(option, option);
      // --channel and --normalize need --resample beside them.
      const Args needs = option == channel || option == normalize ? resample : Args{};
      runs.push_back(with(with(command.words, needs), twice));
    }
  }
  // Before the command and after it: the same option twice.
  runs.push_back({"--simulator", "--yes", "get", "x.fzv", "--yes"});
  // The two values differ, so neither the first nor the last may quietly win.
  runs.push_back({"--in", "0", "devices", "--in", "1"});
  // A flag with a value does not add up either.
  runs.push_back({"convert", "x.wav", "x.fzv", "--resample", "--resample=18000"});
  // The long and the short spelling count as one option. No command is given either, so the
  // refusal must not wait for one.
  runs.push_back({"--yes", "-y"});
  for (const Args& args : runs) {
    SCOPED_TRACE(Joined(args));
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 2) << run.err;
    // The text fixes the count at 2, so each line built above must hold its option exactly twice.
    EXPECT_NE(run.err.find(" was given 2 times: give it once\nusage: "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Neither x.wav nor x.fzv exists in this test, and still the error is about the repeated option.
  // With the folder empty afterwards, not even the x.log of the --log rows was opened.
  EXPECT_TRUE(m_work.List().empty());
}

TEST_F(TambloCli, TheSimulatorProgramHasAVersionToo) {
#ifndef FZ1_SIM_PROGRAM
  GTEST_SKIP() << "fz1-sim is not built";
#else
  // Uses RunProgram because Run() starts tamblo and nothing else; the two folders are the same as
  // there.
  const TambloRun run =
      RunProgram(FZ1_SIM_PROGRAM, {"--version"}, m_work.Path().string(), m_config.Path().string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "fz1-sim 0.3\n");
#endif
}

TEST_F(TambloCli, TheGuiWithoutADisplaySaysSoInOneLineAndEndsWithStatus1) {
  if (!kGuiBuilt)
    GTEST_SKIP() << "this build has no GUI";
  // The file has to exist, or the word doc.fzv would be refused as a missing file with status 2.
  // Its three bytes need not be a dump, as the run is expected to end over the display.
  WriteWholeFile(File("doc.fzv"), {1, 2, 3});
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  std::vector<std::string> badDisplay = noDisplay;
  // Added after the bare DISPLAY entry, so this list names the variable twice and the value comes
  // last. It tests a display that is named but does not answer, as against none at all.
  badDisplay.push_back("DISPLAY=:97");
  struct Case {
    const char* name;
    Args args;
    std::vector<std::string> env;
  };
  for (const Case& c :
       {Case{"NoDisplay", {}, noDisplay}, Case{"NoDisplayWithADocument", {"doc.fzv"}, noDisplay},
        Case{"ADisplayThatIsNotThere", {"--simulator"}, badDisplay}}) {
    SCOPED_TRACE(c.name);
    const TambloRun run = Run(c.args, c.env);
    EXPECT_EQ(run.status, 1) << run.err;
    // One line break in all the error output means that the display message stands alone, with no
    // further lines from the GUI's libraries around it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("tamblo: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
  }
}

// A build without the GUI says so where the GUI would start, whatever else is given, and loads
// nothing for it.
TEST_F(TambloCli, ABuildWithoutTheGuiSaysSoWhereTheGuiWouldStart) {
  if (kGuiBuilt)
    GTEST_SKIP() << "this build has the GUI";
  WriteWholeFile(File("doc.fzv"), {1, 2, 3});
  // The three ways to reach the GUI: no words at all, a document, and options without a command.
  // Each must end in the same message.
  for (const Args& args : {Args{}, Args{"doc.fzv"}, Args{"--simulator", "--log", "run.log"}}) {
    SCOPED_TRACE(Joined(args));
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "tamblo: this build has no GUI; see tamblo --help\n");
    EXPECT_EQ(run.out, "");
  }
  // The last row asked for a log. Since the program stops before it opens anything, the file must
  // not exist, not even empty.
  EXPECT_FALSE(std::filesystem::exists(File("run.log")));
}

TEST_F(TambloCli, TheGuiTakesInOutAndLogForItsRunAsTheCommandsDo) {
  if (!kGuiBuilt)
    GTEST_SKIP() << "this build has no GUI";
  struct Case {
    const char* name;
    Args args;
    int status;
    const char* errorPart;
  };
  // The folder is not created anywhere in this test, so opening the log fails whatever rights the
  // user has. A file made read-only would not stop root.
  const std::string unwritable = File("missing-folder") + "/run.log";
  // A wrong device is a mistake in the arguments and gives status 2, as it does for the commands.
  // A log that cannot be written is a failure of the run and gives status 1.
  for (const Case& c : {
           Case{"AnInputNamedByNone",
                {"--simulator", "--in", "keys"},
                2,
                "tamblo: No MIDI input device is called \"keys\". The input devices are:"},
           Case{"AnOutputPastTheList",
                {"--simulator", "--out=5"},
                2,
                "tamblo: There is no MIDI output device 5"},
           Case{"ALogThatCannotBeWritten",
                {"--simulator", "--log", unwritable},
                1,
                "tamblo: cannot write the log "},
       }) {
    SCOPED_TRACE(c.name);
    // Qt's offscreen platform lets the GUI program start on a machine without a display, so these
    // errors are not hidden behind the one about the display.
    const TambloRun run = Run(c.args, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
  }
}

// The libraries the dynamic loader brings into a run (its own report, LD_DEBUG=libs, follows
// the run through the exec of the GUI too): the file names of those it initialised.
std::vector<std::string> LoadedLibraries(const std::string& loaderReport) {
  std::vector<std::string> names;
  const std::string mark = "calling init: ";
  // The search position moves inside the loop: first to the mark, then past it, so the next search
  // cannot find the same mark again. That is why the loop header has no step of its own.
  for (size_t at = 0; (at = loaderReport.find(mark, at)) != std::string::npos;) {
    at += mark.size();
    const size_t end = loaderReport.find('\n', at);
    const std::string path = loaderReport.substr(at, end - at);
    // Cuts the path down to the file name: "/usr/lib/libc.so.6" gives "libc.so.6". A name without
    // a slash is kept whole, because npos + 1 wraps round to 0.
    names.push_back(path.substr(path.rfind('/') + 1));
  }
  return names;
}

// Compares by prefix, since library files carry version numbers: "libc.so" matches "libc.so.6".
// rfind with position 0 can match only at the start of the name. An empty list of loaded libraries
// gives false for any prefixes.
bool AnyLoaded(const std::vector<std::string>& loaded, const std::vector<std::string>& prefixes) {
  return std::any_of(loaded.begin(), loaded.end(), [&](const std::string& name) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return name.rfind(prefix, 0) == 0; });
  });
}

TEST_F(TambloCli, ACommandLoadsOnlyTheLibrariesItNeedsAndTheGuiItsOwn) {
  // These two runs make the files that the rows below read and replace. They are ASSERTs because
  // without the files those rows would measure runs that fail early.
  ASSERT_EQ(Run({"--simulator", "--yes", "get", "small.fzv"}).status, 0);
  ASSERT_EQ(Run({"convert", "small.fzv", "small.wav"}).status, 0);
  const std::vector<std::string> gui = {"libQt6Gui", "libQt6Widgets", "libX11", "libxcb"};
  // Qt's core library is in this list and not in the GUI's, because a command that reads or stores
  // the profile may load it without any window.
  const std::vector<std::string> system = {"libQt6Core", "librtmidi", "libjack", "tamblo-system"};
  struct Case {
    Args args;
    std::vector<std::string> env;
    bool profile;      // a profile file is there
    bool loadsSystem;  // the MIDI backends or the profile, when they are a module
    bool loadsGui;
  };
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  // Names a JACK server that nobody runs, so a server on the developer's machine cannot change
  // which libraries a listing loads.
  const std::string noServer = "JACK_DEFAULT_SERVER=tamblo-cli-test-no-such-server";
  // Where an ALSA sequencer is there, a listing may find devices, and opens what it needs.
  const bool alsa = access("/dev/snd/seq", F_OK) == 0;
  const Case cases[] = {
      {{"info", "small.fzv"}, {}, false, false, false},
      {{"info", "small.wav"}, {}, false, false, false},
      {{"convert", "-f", "small.wav", "small.fzv"}, {}, false, false, false},
      {{"--simulator", "--yes", "-f", "get", "small.fzv"}, {}, false, false, false},
      {{"--simulator", "devices"}, {}, false, false, false},
      // A listing where no MIDI system can be there and no profile is there has nothing to
      // mark and nothing to say of the profile: it opens neither the module nor Qt.
      {{"devices"}, {noServer}, false, alsa, false},
      // A profile there may have a problem to tell; a choice to store needs the profile.
      {{"devices"}, {noServer}, true, true, false},
      {{"devices", "--choose-in", "0"}, {noServer}, false, true, false},
      // The GUI is its own program, linked with all of them; it fails here for want of a
      // display, once they are loaded. A build without it loads nothing to say so.
      {{}, noDisplay, false, kGuiBuilt, kGuiBuilt},
  };
  const std::filesystem::path profile = m_config.Path() / "tamblo" / "tamblo.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args) + (c.profile ? " (a profile there)" : ""));
    // Each row sets its own state. The --choose-in row asks for a choice to be stored, and a
    // profile left by one row would make the next load the module for the wrong reason.
    std::filesystem::remove_all(profile.parent_path());
    if (c.profile) {
      std::filesystem::create_directories(profile.parent_path());
      // A section header with nothing in it is enough: what counts is that a profile is there, not
      // what it says.
      WriteWholeFile(profile.string(), {'[', 'x', ']', '\n'});
    }
    std::vector<std::string> env = c.env;
    // Makes the dynamic loader write its report to standard error, mixed with the program's own
    // messages, which is why this test reads run.err only through LoadedLibraries.
    env.push_back("LD_DEBUG=libs");
    const TambloRun run = Run(c.args, env);
    const std::vector<std::string> loaded = LoadedLibraries(run.err);
    // Guards the checks below. If the loader gave no report, the list would be empty and each row
    // that expects nothing to be loaded would pass without proving it. libc is among the libraries
    // of any such run. The exit status is left alone, as the GUI row is meant to fail.
    ASSERT_TRUE(AnyLoaded(loaded, {"libc.so"})) << "no report of the loader:\n" << run.err;
#ifdef TAMBLO_SYSTEM_MODULE
    EXPECT_EQ(AnyLoaded(loaded, system), c.loadsSystem) << Joined(loaded);
#endif
    // Compares in both directions: a library loaded without need fails the row just as a missing
    // one does.
    EXPECT_EQ(AnyLoaded(loaded, gui), c.loadsGui) << Joined(loaded);
  }
}

TEST_F(TambloCli, AProgramWithoutItsPrivateFolderStillRunsWhatNeedsNothingOfIt) {
  const std::filesystem::path alone = m_config.Path() / "alone";
  std::filesystem::create_directory(alone);
  const std::string program = (alone / "tamblo").string();
  // Only the program itself is copied, so nothing it looks for beside it is there. copy_file
  // carries the permissions over too, which keeps the copy executable.
  std::filesystem::copy_file(TAMBLO_PROGRAM, program);
  // The voice is made by the installed program and not by the copy, so the info run below tests
  // only reading.
  ASSERT_EQ(Run({"--simulator", "--yes", "get", "v.fzv"}).status, 0);
  const auto run = [&](const Args& args) {
    return RunProgram(program, args, m_work.Path().string(), m_config.Path().string(),
                      {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  };
  TambloRun done = run({"info", "v.fzv"});
  EXPECT_EQ(done.status, 0) << done.err;
  done = run({"--simulator", "devices"});
  EXPECT_EQ(done.status, 0) << done.err;
  // Without its GUI beside it the copy answers like a build that has none, with the same line and
  // status 2, even where this build does have a GUI.
  done = run({});
  EXPECT_EQ(done.status, 2);
  EXPECT_EQ(done.err, "tamblo: this build has no GUI; see tamblo --help\n");
#ifdef TAMBLO_SYSTEM_MODULE
  done = run({"devices"});
  EXPECT_EQ(done.status, 1);
  EXPECT_NE(done.err.find("no tamblo-system.so beside the program"), std::string::npos) << done.err;
  EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
#endif
}

TEST_F(TambloCli, AReplacementThatWasNotAllowedIsAFailure) {
  // Holds the question together with the answer the program gives itself. The file name before it
  // is left out, so that one text serves for each row.
  const std::string refusal = "already exists. Replace it? No: give --force to allow it.\n";
  WriteWholeFile(File("a.fzv"), {1, 2, 3});
  WriteWholeFile(File("x.wav"), ReadWholeFile(File("a.fzv")));
  ASSERT_EQ(Run({"--simulator", "--yes", "get", "x.wav"}).status, 1);  // a.fzv is no WAV file
  ASSERT_EQ(Run({"--simulator", "--yes", "--force", "get", "x.wav"}).status, 0);
  struct Case {
    Args args;
    int status;
    const char* out;
    bool refused;
  };
  // The refused rows come first, while a.fzv still has its first contents. The last two differ
  // from earlier rows only by -f, which shows that this flag alone turns the refusal into a
  // replacement.
  const Case cases[] = {
      {{"--simulator", "--yes", "get", "a.fzv"}, 1, "", true},
      {{"convert", "x.wav", "a.fzv"}, 1, "", true},
      {{"convert", "x.wav", "a.fzb"}, 1, "", true},  // written as a.fzv, which is there
      {{"--simulator", "--yes", "get", "-f", "a.fzv"}, 0, "Received into a.fzv\n", false},
      {{"convert", "-f", "x.wav", "a.fzv"}, 0, "wrote a.fzv\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TambloRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    // Both sides are truth values, so the row also fails when the refusal is printed although the
    // replacement was allowed.
    EXPECT_EQ(run.err.find(refusal) != std::string::npos, c.refused) << run.err;
  }
}

TEST_F(TambloCli, DevicesListsTheSimulatorAndTakesInAndOutForTheRun) {
  const std::string listing =
      "MIDI input devices:\n  * 0  FZ-1 Simulator\nMIDI output devices:\n  * 0  FZ-1 Simulator\n";
  // The second line gives the input as "fz-1", which must find "FZ-1 Simulator" by part of its
  // name and without regard to case, and the output by its number. Options may follow the command
  // too.
  for (const Args& args : {Args{"--simulator", "devices"},
                           Args{"devices", "--simulator", "--in", "fz-1", "--out", "0"}}) {
    SCOPED_TRACE(Joined(args));
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, listing);
  }
  // The environment variable must do what --simulator does, down to the same listing.
  const TambloRun byEnvironment = Run({"devices"}, {"TAMBLO_SIMULATOR=1"});
  EXPECT_EQ(byEnvironment.out, listing) << byEnvironment.err;
  // --in and --out hold for one run, so choosing devices with them above must not have stored the
  // choice.
  ExpectNoProfileWritten();
}

// `typed` is the name given on the command line and `written` the name the file must get. `make`
// builds the dump that the simulator is expected to have sent, and is called only when its row is
// checked.
struct GetCase {
  const char* simDump;
  const char* typed;
  const char* written;
  SimDump (*make)();
};

// MakeVoiceDump can be called with an argument or without. A default argument is not part of a
// function's type, so it cannot be stored as a pointer that takes none; this wrapper can.
SimDump DefaultVoice() {
  return MakeVoiceDump();
}

TEST_F(TambloCli, GetWritesEachKindOfDumpUnderItsExtension) {
  // The kind of dump decides the extension: "bank.fzv" holding a bank becomes bank.fzb, and "all"
  // without an extension gets .fzf. The other two names already fit and stay.
  const GetCase cases[] = {
      {"voice", "v.fzv", "v.fzv", DefaultVoice},
      {"bank", "bank.fzv", "bank.fzb", MakeBankDump},
      {"full", "all", "all.fzf", MakeFullDump},
      {"effect", "e.fze", "e.fze", MakeEffectDump},
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(c.simDump);
    const TambloRun run = Run({"--simulator", "--yes", "--sim-dump", c.simDump, "get", c.typed});
    ASSERT_EQ(run.status, 0) << run.err;
    // The instruction for the sampler is still printed under --yes, and nothing else may be on
    // standard error.
    EXPECT_EQ(run.err, "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ\n");
    EXPECT_EQ(run.out, std::string("Received into ") + c.written + "\n");
    EXPECT_EQ(HexDump(ReadWholeFile(File(c.written))), DumpBytes(c.make()));
  }
  ExpectNoProfileWritten();
}

TEST_F(TambloCli, GetWhatADumpFileHoldsAndSendItBack) {
  ASSERT_TRUE(SaveDumpFile(File("held.fzb"), MakeBankDump()));
  // Here --sim-dump takes the path of a file in place of a kind. The target "copy" has no
  // extension, so the program has to see from the dump that it is a bank.
  TambloRun run = Run({"--simulator", "--yes", "--sim-dump", File("held.fzb"), "get", "copy"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HexDump(ReadWholeFile(File("copy.fzb"))), HexDump(ReadWholeFile(File("held.fzb"))));

  run = Run({"--simulator", "--yes", "send", "copy.fzb"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]\n");
  // The numbers in brackets are not all counts of blocks: 1 + 2 + 4 makes 7, while the dump has 6.
  EXPECT_EQ(run.out,
            "Sent copy.fzb\n"
            "The simulated sampler received a bank: 6 blocks (1 bank, 2 voices, 4 wave blocks)\n");
}

TEST_F(TambloCli, AVoiceGoesToAWavFileAndBackAsAVoice) {
  TambloRun run = Run({"--simulator", "--yes", "get", "sine.wav"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Received into sine.wav\n");
  const auto wav = ReadWholeFile(File("sine.wav"));
  // A plain WAV header takes 44 bytes, so anything longer holds samples too. As an ASSERT it also
  // makes sure that the four bytes read next are there.
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");

  run = Run({"send", "sine.wav", "--simulator", "--yes"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Nine blocks are one block without samples followed by eight of wave, so the length has
  // survived the way through the WAV file. The rest of the line is left open.
  EXPECT_NE(run.out.find("The simulated sampler received a voice: 9 blocks"), std::string::npos)
      << run.out;
}

TEST_F(TambloCli, AFailedTransferEndsWithStatus1) {
  TambloRun run = Run({"--simulator", "--yes", "send", "missing.fzv"});
  EXPECT_EQ(run.status, 1);
  // The whole output is compared to the byte, including the space before the first line break, so
  // any change to the wording has to be made here as well.
  EXPECT_EQ(run.err, "Could't open file \ntamblo: \"missing.fzv\": No such file or directory\n");
  EXPECT_EQ(run.out, "");

  // A voice typed as a bank file lands in the voice's own name, which is there already: it is
  // replaced only with --force.
  WriteWholeFile(File("old.fzv"), {1, 2, 3});
  run = Run({"--simulator", "--yes", "get", "old.fzb"});
  EXPECT_EQ(run.status, 1) << run.err;
  // The refusal must come before the old file is opened for writing; otherwise it would be empty
  // or cut short by now.
  EXPECT_EQ(ReadWholeFile(File("old.fzv")), (std::vector<uint8_t>{1, 2, 3}));
  run = Run({"--simulator", "--yes", "--force", "get", "old.fzb"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(HexDump(ReadWholeFile(File("old.fzv"))), DumpBytes(MakeVoiceDump()));
}

TEST_F(TambloCli, InfoDrawsAVoicesWaveformIntoAPictureWithoutADisplay) {
  ASSERT_EQ(Run({"--simulator", "--yes", "get", "voice.fzv"}).status, 0);
  TambloRun run =
      Run({"info", "voice.fzv", "--picture", "voice.png"}, {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("picture:       voice.png (800 x 200)\n"), std::string::npos) << run.out;
  const std::vector<uint8_t> png = ReadWholeFile(File("voice.png"));
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Has to hold before the next check, since std::equal reads eight bytes from the start of png
  // without looking at its size.
  ASSERT_GE(png.size(), signature.size());
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  // The sine's peaks reach near the top and the bottom; the zero line runs across.
  PngPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(png, picture, error)) << error;
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 200);
  // Compressed: a tenth of its 480000 bytes of pixels or less.
  EXPECT_LT(png.size(), 48000u);
  // The two start values lie outside the picture on the failing side. If no pixel has the
  // waveform's colour they stay at 200 and -1, and neither "below 60" nor "above 140" can pass.
  int topInk = picture.height;
  int bottomInk = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // PixelAt gives a colour as 0xRRGGBB. Only the exact colour of the waveform counts, so the
      // zero line and the background do not move the limits.
      if (picture.PixelAt(x, y) == 0x1F4E9Au) {
        topInk = std::min(topInk, y);
        bottomInk = std::max(bottomInk, y);
      }
    }
  }
  EXPECT_LT(topInk, 60);
  EXPECT_GT(bottomInk, 140);
  EXPECT_EQ(picture.PixelAt(0, 0), 0xFFFFFFu);
  // Pixel for pixel the picture drawn from every sample of the voice, held whole.
  const SimDump voice = MakeVoiceDump();
  std::vector<int16_t> samples;
  // Starts at block 1 because the first block of a voice holds no samples. In the others each
  // sample is two bytes, the low one first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1 after
  // the cast.
  for (size_t b = 1; b < voice.blocks.size(); ++b)
    for (size_t k = 0; k < kDumpBlockSize; k += 2)
      samples.push_back(
          static_cast<int16_t>(voice.blocks[b].bytes[k] | voice.blocks[b].bytes[k + 1] << 8));
  const RgbImage expected = WaveformPicture(samples, 800, 200);
  // Counts the pixels that differ and checks the total once. An EXPECT in the loop could print up
  // to 160000 failures.
  int differing = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb want = expected.PixelAt(x, y);
      // Packs the expected colour into the same 0xRRGGBB form that the PNG reader returns. The
      // shifts bind tighter than the | between them, so no more brackets are needed.
      differing += picture.PixelAt(x, y) != (uint32_t{want.r} << 16 | want.g << 8 | want.b);
    }
  }
  EXPECT_EQ(differing, 0);

  // A bank has no one waveform; a picture that cannot be written says why.
  ASSERT_EQ(Run({"--simulator", "--yes", "--sim-dump", "bank", "get", "bank.fzb"}).status, 0);
  run = Run({"info", "bank.fzb", "--picture", "bank.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("tamblo: \"bank.fzb\" holds a bank, not a voice"), std::string::npos)
      << run.err;
  // The bank is refused without leaving a picture file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(File("bank.png")));
  run = Run({"info", "voice.fzv", "--picture", "no/such/folder/voice.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("tamblo: \"no/such/folder/voice.png\": "), std::string::npos) << run.err;
}

TEST_F(TambloCli, LogHoldsEveryMessageWithItsTime) {
  const TambloRun run =
      Run({"--simulator", "--yes", "--sim-dump", "effect", "--log", "midi.log", "get", "fx.fze"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto bytes = ReadWholeFile(File("midi.log"));
  // The file is read as raw bytes and copied into a string so that it can be searched as text.
  const std::string log(bytes.begin(), bytes.end());

  // An effect is one block.
  EXPECT_EQ(LoggedCommands(log), GetCommands(1)) << log;
}

TEST_F(TambloCli, TheLogNamesEachStepOfTheDevices) {
  const TambloRun run = Run({"--simulator", "--yes", "--log", "midi.log", "get", "v.fzv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto bytes = ReadWholeFile(File("midi.log"));
  const std::string log(bytes.begin(), bytes.end());
  std::vector<std::string> steps;
  // Walks the log line by line. `end` is set in the condition, and text after the last line break
  // would not be looked at.
  for (size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = log.substr(start, end - start);
    // After the two time stamps: "in   reset: ok".
    const size_t text = line.find(" s  ");
    // Lines about MIDI messages contain " bytes " and are passed over, as are lines without the
    // time stamps. The 4 added below is the length of " s  ", so what remains starts with "in" or
    // "out".
    if (text != std::string::npos && line.find(" bytes ") == std::string::npos)
      steps.push_back(line.substr(text + 4));
  }
  // The order is part of the check. The output is opened before the input, and the input is
  // stopped, reset and closed before the output is closed.
  EXPECT_EQ(steps, (std::vector<std::string>{"out  open device 0: ok", "in   open device 0: ok",
                                             "in   start: ok", "in   stop: ok", "in   reset: ok",
                                             "in   close: ok", "out  close: ok"}))
      << log;
}

TEST_F(TambloCli, ALogThatCannotBeWrittenStopsTheRun) {
  const TambloRun run = Run({"--simulator", "--yes", "--log", "no/such/folder/x.log", "get", "v"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write the log no/such/folder/x.log"), std::string::npos)
      << run.err;
  // The log is tried before the transfer starts, so the Get has not created its file either.
  EXPECT_TRUE(m_work.List().empty());
}

// Whether the profile is read or not, a listing that finds no MIDI system says the same: its
// problem where one is there, nothing of a choice stored in it.
TEST_F(TambloCli, AListingWithNoMidiSystemSaysTheSameWhateverTheProfileHolds) {
  if (access("/dev/snd/seq", F_OK) == 0)
    GTEST_SKIP() << "this machine has an ALSA sequencer";
  const std::filesystem::path folder = m_config.Path() / "tamblo";
  const std::string ini = (folder / "tamblo.ini").string();
  // Stored choices that fit no device: a number with nothing behind it, a value that is no number,
  // and a name that is gone. None of them may be mentioned in the listing.
  const std::string choice = "[MIDI]\nMIDIINDEV=3\nMIDIOUTDEV=abc\nMIDIINNAME=gone\n";
  const std::string none = NothingFoundLine();
  // Each row prepares the config folder through `make` and gives the complete error output. `make`
  // is a std::function because the lambdas capture the paths above and differ in type.
  const struct {
    const char* what;
    std::function<void()> make;
    std::string err;
  } cases[] = {
      {"no profile", [] {}, none},
      {"a stored choice",
       [&] {
         std::filesystem::create_directories(folder);
         WriteWholeFile(ini, {choice.begin(), choice.end()});
       },
       none},
      {"the organisation's file, with a stored choice",
       [&] {
         // This file lies directly in the config folder, beside the program's own folder and not
         // inside it, so it is a second place from which stored values might be read.
         WriteWholeFile(m_config.File("tamblo.ini"), {choice.begin(), choice.end()});
       },
       none},
      {"a folder in the profile's place", [&] { std::filesystem::create_directories(ini); },
       "tamblo: cannot read " + ini + ": it is a folder; nothing stored in it is used\n" + none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both places are cleared before each row. The folder has to go as a whole, as the last row
    // makes a folder where the file belongs.
    std::filesystem::remove_all(folder);
    std::filesystem::remove(m_config.File("tamblo.ini"));
    c.make();
    const TambloRun run = Run({"devices"}, {"JACK_DEFAULT_SERVER=tamblo-cli-test-no-such-server"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "MIDI input devices: none\nMIDI output devices: none\n");
    // Compared whole, so the message about the profile comes first, followed by the line about
    // what was looked for. The other rows allow that line alone.
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(TambloCli, SystemDevicesAreListedWithoutNoiseFromTheLibraries) {
  // No JACK server of the caller's: the run sees only what this machine has of its own.
  const TambloRun run = Run({"devices"}, {"JACK_DEFAULT_SERVER=tamblo-cli-test-no-such-server"});
  EXPECT_EQ(run.status, 0);
  // Only where nothing was found does it say what was looked for, in one line.
  if (run.out.find("none\nMIDI output devices: none\n") != std::string::npos)
    EXPECT_EQ(run.err, NothingFoundLine());
  else
    EXPECT_EQ(run.err, "");
  // Checked whether devices were found or not, so both headings must be there on any machine.
  EXPECT_NE(run.out.find("MIDI input devices:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("MIDI output devices:"), std::string::npos) << run.out;
  ExpectNoProfileWritten();
}

}  // namespace

namespace {

// tamblo with a terminal on standard input on which `typed` has been typed ahead.
TambloRun RunAtTerminal(const Args& args, const std::string& folder, const std::string& config,
                        const std::string& typed) {
  // The test keeps the master side, where the keyboard would be; the slave side becomes the
  // program's standard input.
  int master = -1, slave = -1;
  // If no terminal can be had, the caller gets an empty TambloRun, and its check of the error text
  // then fails.
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    return TambloRun{};
  // Typing before the program starts avoids any timing: the terminal holds the input until the
  // prompt reads it. "\n" completes a line, while "\x04" at the start of a line is Ctrl-D, which
  // the terminal turns into the end of the input.
  if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
    return TambloRun{};
  // Finish() returns once the run is over. Both ends stay open until then, because closing the
  // master earlier would hang up the terminal under the program.
  TambloRun run = StartProgram(TAMBLO_PROGRAM, args, folder, config, {}, slave)->Finish();
  close(slave);
  close(master);
  return run;
}

}  // namespace

TEST_F(TambloCli, AtTheSamplerPromptEnterGoesOnAndCtrlDStopsBeforeAnythingIsOpened) {
  WriteWholeFile(File("x.fzv"), {});
  // Replaces the empty file with a real voice, so the send case has a dump that could be sent if
  // Ctrl-D did not stop it.
  ASSERT_EQ(Run({"--simulator", "--yes", "get", "x.fzv", "-f"}).status, 0);
  struct Case {
    const char* name;
    Args args;
    const char* typed;
    const char* file;  // that the run leaves behind, or that it must not make
    bool made;
    const char* errEnd;
  };
  // The order matters: the first case makes v.fzv, and the check after the second expects it in
  // the folder. None of them passes --yes, as that would answer the prompt in the user's place.
  const Case cases[] = {
      {"EnterAtTheGetPrompt",
       {"--simulator", "get", "v.fzv"},
       "\n",
       "v.fzv",
       true,
       "ENTER,YES on FZ\n[press Enter here when the FZ-1 is ready] "},
      {"CtrlDAtTheGetPrompt",
       {"--simulator", "get", "w.fzv"},
       "\x04",
       "w.fzv",
       false,
       "[press Enter here when the FZ-1 is ready] \nCancelled: nothing received.\n"},
      {"CtrlDAtTheSendPrompt",
       {"--simulator", "send", "x.fzv"},
       "\x04",
       "x.fzv",
       true,
       "[press Enter here when the FZ-1 is ready] \nCancelled: nothing sent.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TambloRun run =
        RunAtTerminal(c.args, m_work.Path().string(), m_config.Path().string(), c.typed);
    // Stopping at the prompt is the user's own choice and not a failure, so Ctrl-D ends with
    // status 0 as well.
    EXPECT_EQ(run.status, 0) << run.err;
    // In the Enter case the prompt itself must be the end of the error output: once the transfer
    // goes on, nothing more may be written there.
    EXPECT_TRUE(run.err.ends_with(c.errEnd)) << run.err;
    EXPECT_EQ(std::filesystem::exists(File(c.file)), c.made);
    if (!c.made) {
      // Compares the whole folder and not just the one name, so a file left under another name by
      // the cancelled Get is found too.
      EXPECT_EQ(m_work.List(), (std::vector<std::string>{"v.fzv", "x.fzv"}));
    }
  }
}

TEST_F(TambloCli, ASendAtATerminalSaysHowLongItTakesBeforeThePrompt) {
  // Eight wave blocks and the one before them make the nine blocks that the program announces.
  ASSERT_TRUE(SaveDumpFile(File("v.fzv"), MakeVoiceDump(8)));
  const TambloRun run = RunAtTerminal({"--simulator", "send", "v.fzv"}, m_work.Path().string(),
                                      m_config.Path().string(), "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // starts_with fixes the order: the estimate has to be there before the instruction, while the
  // user can still decide against a long transfer.
  EXPECT_TRUE(
      run.err.starts_with("tamblo: 9 blocks, 9 KB, 0:00:07 at the MIDI wire's speed\n"
                          "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]\n"))
      << run.err;
  // A run with no terminal, as a script makes it, prints what it always printed.
  const TambloRun script = Run({"--simulator", "--yes", "send", "v.fzv"});
  EXPECT_EQ(script.err, "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]\n");
}

TEST_F(TambloCli, AGetIntoAFolderThatCannotTakeTheFileIsRefusedBeforeThePrompt) {
  // An ordinary file used as if it were a folder: "plain/v" then fails with "Not a directory", a
  // different reason from that of the folder which does not exist.
  WriteWholeFile(File("plain"), {1});
  const struct {
    const char* typed;
    const char* reason;
  } cases[] = {{"missing/v.fzv", "No such file or directory"}, {"plain/v", "Not a directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const TambloRun run = Run({"--simulator", "--yes", "get", c.typed});
    EXPECT_EQ(run.status, 1);
    // The output is compared whole and does not contain the instruction for the sampler, which
    // shows that the refusal comes before anyone is asked to start a dump.
    EXPECT_EQ(run.err, std::string("File error\ntamblo: \"") + c.typed + "\": " + c.reason + "\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(m_work.List(), std::vector<std::string>{"plain"});
}

// The sampler had begun its dump when the Get stopped: the unread bytes are said to be left,
// and the run's last line that nothing was received.
TEST_F(TambloCli, AGetThatStopsBeforeTheDumpSaysNothingWasReceived) {
  ASSERT_EQ(Run({"--simulator", "--yes", "get", "keep.fzv"}).status, 0);
  // Kept from before the refused runs, to show at the end that the old file did not change by a
  // byte.
  const std::vector<uint8_t> keep = ReadWholeFile(File("keep.fzv"));
  const std::string prompt = "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ\n";
  const std::string unread =
      "MIDI in DATA Waiting!\ntamblo: the sampler was sending when the transfer ended, and what "
      "it sent was left unread: none of it was kept\ntamblo: nothing received.\n";
  // Both runs are refused only after the prompt. "keep" has no extension, so its full name is
  // known once the dump shows its kind, and likewise only the dump tells that a bank was on its
  // way to the WAV file.
  const struct {
    Args args;
    std::string err;
  } cases[] = {
      {{"--simulator", "--yes", "get", "keep"},
       prompt +
           "\"keep.fzv\" already exists. Replace it? No: give --force to allow it.\nNot saved: "
           "\"keep.fzv\" already exists and was left as it was.\n" +
           unread},
      {{"--simulator", "--yes", "--sim-dump", "bank", "get", "bank.wav"},
       prompt + "SORRY, Can only VOICE DUMP to a WAV file\n" + unread},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TambloRun run = Run(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
  // bank.wav must not exist: a refused Get may not leave an empty or partial file.
  EXPECT_EQ(m_work.List(), std::vector<std::string>{"keep.fzv"});
  EXPECT_EQ(ReadWholeFile(File("keep.fzv")), keep);
}

TEST_F(TambloCli, AnAudioFileSentAsItIsIsNamedForWhatItIs) {
  // The end of the message for files that --resample can turn into a voice. The picture rows have
  // an empty hint, so there the sentence must stop after "a WAV file".
  const char* kVoice = "; --resample makes a voice of it";
  // `start` is the whole file, eight bytes long. The kind has to be told from these bytes and not
  // from the name, as the two pictures called .mp3 show.
  const struct {
    const char* name;
    std::vector<uint8_t> start;
    const char* what;
    const char* hint;
  } cases[] = {{"a.flac", {'f', 'L', 'a', 'C', 0, 0, 0, 34}, "a FLAC file", kVoice},
               {"b.mp3", {'I', 'D', '3', 4, 0, 0, 0, 0}, "an MP3 file", kVoice},
               // No ID3 tag: the sync word of the first frame.
               {"c.mp3", {0xFF, 0xFB, 0x90, 0xC4, 0, 0, 0, 0}, "an MP3 file", kVoice},
               // A picture renamed: no voice can be made of it.
               {"d.mp3", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "a PNG picture", ""},
               {"e.mp3", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'}, "a JPEG picture", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(File(c.name), c.start);
    const TambloRun run = Run({"--simulator", "--yes", "send", c.name});
    EXPECT_EQ(run.status, 1);
    // Compared whole, so a hint offered for a picture, or one missing for an audio file, fails the
    // row.
    EXPECT_EQ(run.err, std::string("Sorry, this program does not support this file type \n"
                                   "tamblo: \"") +
                           c.name + "\": this is " + c.what + ", not a dump file or a WAV file" +
                           c.hint + "\n");
  }
}
