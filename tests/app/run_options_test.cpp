// --in, --out and --log in the GUI: the devices for this run over the stored choice, never
// stored, and the log of every transfer of the run.
#include <sys/mount.h>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/run_gui.h"
#include "midi/midi_endpoint.h"
#include "sim/simulator_session.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class RunDevicesTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    UseMidiServices(session.Services());
    // A choice stored for devices that are not plugged in: the indices point past the lists.
    profile.Set(kProfileSection, kProfileMidiInDev, "4");
    profile.Set(kProfileSection, kProfileMidiOutDev, "4");
  }
  void TearDown() override {
    theApp.SetDevicesForRun("", "");
    GuiFixture::TearDown();
  }
  SimulatorSession session;
};

TEST_F(RunDevicesTest, DevicesGivenForTheRunAreUsedAndNotStored) {
  theApp.SetDevicesForRun("fz-1", "0");
  Start();
  EXPECT_EQ(g_nMidiInDev, 0);
  EXPECT_EQ(g_nMidiOutDev, 0);
  EXPECT_TRUE(theApp.StartupError().empty());
  for (const std::string& write : profile.Writes())
    EXPECT_EQ(write.find("DEV="), std::string::npos) << write;
}

TEST_F(RunDevicesTest, ADeviceThatNamesNoneEndsTheStartWithTheCommandLinesMessage) {
  struct Case {
    const char* in;
    const char* out;
    const char* errorPart;
  };
  const Case cases[] = {
      {"keys", "", "No MIDI input device is called \"keys\""},
      {"", "3", "There is no MIDI output device 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + "/" + c.out);
    theApp.SetDevicesForRun(c.in, c.out);
    EXPECT_FALSE(theApp.InitInstance({}));
    EXPECT_NE(theApp.StartupError().find(c.errorPart), std::string::npos) << theApp.StartupError();
    theApp.ExitInstance();
  }
}

std::vector<uint8_t> DumpFileBytes(const SimDump& dump, const TempDir& dir) {
  const std::string path = dir.File("expected.bin");
  EXPECT_TRUE(SaveDumpFile(path, dump));
  return ReadWholeFile(path);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RunGuiOptions, TheLogHoldsEveryTransferOfTheRun) {
  TempDir dir;
  ModalScript script;
  script.ThenFile(dir.File("one"));
  script.ThenFile(dir.File("two"));
  QTimer::singleShot(0, [] {
    CMainFrame* frame = theApp.MainFrame();
    ASSERT_NE(frame, nullptr);
    frame->Actions().transferGet->trigger();
    theApp.WaitForTransfer();
    frame->Actions().transferGet->trigger();
    theApp.WaitForTransfer();
    frame->close();
  });
  GuiStartOptions options;
  options.run.simulator = true;
  options.run.log = dir.File("run.log");
  char name[] = "tamblo";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunGui(1, argv, options), kExitOk);
  EXPECT_TRUE(std::filesystem::exists(dir.File("one.fzv")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("two.fzv")));
  const std::string log = ReadText(options.run.log);
  // Each Get opens the devices, and its data messages arrive in the log as they came.
  size_t opened = 0;
  for (size_t at = log.find("out  open device 0: ok"); at != std::string::npos;
       at = log.find("out  open device 0: ok", at + 1))
    ++opened;
  EXPECT_EQ(opened, 2u) << log.substr(0, 2000);
  EXPECT_NE(log.find("in   136 bytes  F0 44 02 00 70 74"), std::string::npos);
  EXPECT_NE(log.find("out  7 bytes  F0 44 02 00 70 72 F7"), std::string::npos);
}

// The GUI's program reads its words as the command line wrote them: the simulated sampler holds
// the --sim-dump given for a Get, and --force lets the log replace a link (not what it points to).
TEST(RunGuiOptions, TheWordsTheGuiIsStartedWithReachTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> words;  // before the log's
    const char* got;                 // the name the Get's dump is written under
    SimDump dump;
  };
  const Case cases[] = {
      {"AFullDump", {"--simulator", "--sim-dump", "full"}, "got.fzf", MakeFullDump()},
      {"ABankOverALink",
       {"--sim-dump", "bank", "--simulator", "--force", "--log"},
       "got.fzb",
       MakeBankDump()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteWholeFile(dir.File("target.txt"), {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(dir.File("target.txt"), dir.File("run.log"));
    std::vector<std::string> words = c.words;
    if (words.back() == "--log")
      words.push_back(dir.File("run.log"));
    GuiStartOptions options;
    std::string wrong;
    ASSERT_TRUE(ReadGuiStartArguments(words, options, wrong)) << wrong;
    ModalScript script;
    script.ThenFile(dir.File("got"));
    QTimer::singleShot(0, [] {
      CMainFrame* frame = theApp.MainFrame();
      ASSERT_NE(frame, nullptr);
      frame->Actions().transferGet->trigger();
      theApp.WaitForTransfer();
      frame->close();
    });
    char name[] = "tamblo";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(RunGui(1, argv, options), kExitOk);
    EXPECT_EQ(ReadWholeFile(dir.File(c.got)), DumpFileBytes(c.dump, dir));
    EXPECT_EQ(ReadText(dir.File("target.txt")), "keep");
    if (!options.run.log.empty()) {
      EXPECT_FALSE(std::filesystem::is_symlink(dir.File("run.log")));
      EXPECT_NE(ReadText(dir.File("run.log")).find("out  open device 0: ok"), std::string::npos);
    }
  }
}

TEST(RunGuiOptions, ALogThatCannotBeWrittenEndsTheStart) {
  GuiStartOptions options;
  options.run.simulator = true;
  options.run.log = "/nonexistent-folder/run.log";
  char name[] = "tamblo";
  char* argv[] = {name, nullptr};
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGui(1, argv, options), kExitFailed);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot write the log /nonexistent-folder/run.log"), std::string::npos) << err;
  EXPECT_EQ(theApp.MainFrame(), nullptr);
}

// A log that the disk cannot take in full is said once the window has gone, and fails the run;
// what was received is there all the same.
TEST(RunGuiOptions, ALogCutShortIsSaidAtTheEndAndFailsTheRun) {
  TempDir dir;
  const std::string disk = dir.File("disk");
  std::filesystem::create_directory(disk);
  if (mount("tamblo-test", disk.c_str(), "tmpfs", 0, "size=4k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  ModalScript script;
  script.ThenFile(dir.File("one"));
  QTimer::singleShot(0, [] {
    CMainFrame* frame = theApp.MainFrame();
    ASSERT_NE(frame, nullptr);
    frame->Actions().transferGet->trigger();
    theApp.WaitForTransfer();
    frame->close();
  });
  GuiStartOptions options;
  options.run.simulator = true;
  options.run.log = disk + "/run.log";
  char name[] = "tamblo";
  char* argv[] = {name, nullptr};
  testing::internal::CaptureStderr();
  const int status = RunGui(1, argv, options);
  const std::string err = testing::internal::GetCapturedStderr();
  umount2(disk.c_str(), MNT_DETACH);
  EXPECT_EQ(status, kExitFailed);
  EXPECT_NE(err.find("tamblo: the log " + options.run.log +
                     " could not be written in full: No space left on device\n"),
            std::string::npos)
      << err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("one.fzv")));
}

}  // namespace
