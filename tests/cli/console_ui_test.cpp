// The console interface: messages and answers as the command line gives them.
#include <gtest/gtest.h>

#include <pty.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "cli/console_ui.h"

namespace {
std::string Contents(FILE* f) {
  std::rewind(f);
  std::string s;
  int c;
  while ((c = std::fgetc(f)) != EOF)
    s += static_cast<char>(c);
  return s;
}
}  // namespace

TEST(ConsoleUi, MessagesGoToStderrUnchangedAndDoNotWaitWhenNotATerminal) {
  FILE* err = std::tmpfile();
  FILE* in = std::tmpfile();
  ConsoleUserInterface ui({"", "", /*waitForEnter=*/true, false}, err, in);
  ui.ShowMessage("Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ");
  ui.ShowMessage("Error ,Send data a");
  EXPECT_EQ(Contents(err),
            "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ\nError ,Send data a\n");
  EXPECT_EQ(ui.MessageCount(), 2);
  // Not a terminal: no progress bar either.
  EXPECT_EQ(ui.CreateProgressWindow(), nullptr);
  std::fclose(err);
  std::fclose(in);
}

TEST(ConsoleUi, FileDialogsAreAnsweredFromTheCommandLine) {
  FILE* err = std::tmpfile();
  ConsoleUserInterface ui({"in.wav", "", false, false}, err, nullptr);
  std::string path = "untouched";
  EXPECT_TRUE(ui.ChooseFile(FileDialogKind::kOpen, path));
  EXPECT_EQ(path, "in.wav");
  path = "untouched";
  EXPECT_FALSE(ui.ChooseFile(FileDialogKind::kSave, path));
  EXPECT_EQ(path, "untouched");
  std::fclose(err);
}

TEST(ConsoleUi, ReplacingAFileNeedsForce) {
  FILE* err = std::tmpfile();
  ConsoleUserInterface refuse({"", "", false, false}, err, nullptr);
  EXPECT_FALSE(refuse.AskYesNo("Replace x.fzv?"));
  ConsoleUserInterface force({"", "", false, true}, err, nullptr);
  EXPECT_TRUE(force.AskYesNo("Replace x.fzv?"));
  EXPECT_EQ(Contents(err),
            "Replace x.fzv? No: give --force to allow it.\nReplace x.fzv? Yes (--force).\n");
  std::fclose(err);
}

TEST(ConsoleUi, SavingOverAnExistingFileAsksFirstAsTheSaveDialogDoes) {
  char name[] = "/tmp/tamblo-console-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  FILE* err = std::tmpfile();
  std::string path = "untouched";
  ConsoleUserInterface refuse({"", name, false, false}, err, nullptr);
  EXPECT_FALSE(refuse.ChooseFile(FileDialogKind::kSave, path));
  EXPECT_EQ(path, "untouched");
  ConsoleUserInterface force({"", name, false, true}, err, nullptr);
  EXPECT_TRUE(force.ChooseFile(FileDialogKind::kSave, path));
  EXPECT_EQ(path, name);
  // Opening an existing file asks nothing.
  ConsoleUserInterface open({name, "", false, false}, err, nullptr);
  EXPECT_TRUE(open.ChooseFile(FileDialogKind::kOpen, path));
  EXPECT_EQ(Contents(err), std::string("\"") + name +
                               "\" already exists. Replace it? No: give --force to allow it.\n\"" +
                               name + "\" already exists. Replace it? Yes (--force).\n");
  std::fclose(err);
  std::remove(name);
}

// At a terminal the message waits for Enter; a signal (SignalCancel's descriptor) ends the wait.
TEST(ConsoleUi, TheWaitForEnterEndsWhenTheRunIsCancelled) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int cancelled[2];
  ASSERT_EQ(pipe(cancelled), 0);
  FILE* in = fdopen(slave, "r");
  FILE* err = std::tmpfile();
  ConsoleOptions options;
  options.waitForEnter = true;
  options.cancelledFd = cancelled[0];
  ConsoleUserInterface ui(options, err, in);

  // Enter still ends it as before.
  ASSERT_EQ(write(master, "\n", 1), 1);
  ui.ShowMessage("first");
  std::thread signal([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    [[maybe_unused]] const ssize_t written = write(cancelled[1], "x", 1);
  });
  ui.ShowMessage("second");  // returns, with no Enter typed
  signal.join();
  EXPECT_EQ(Contents(err), "first\n[press Enter] second\n[press Enter] ");
  std::fclose(in);
  std::fclose(err);
  close(master);
  close(cancelled[0]);
  close(cancelled[1]);
}
