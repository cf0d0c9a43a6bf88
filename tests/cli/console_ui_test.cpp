// The console interface: messages and answers as the command line gives them.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "cli/console_ui.h"
#include "midi/midi_endpoint.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "tests/support/fake_clock.h"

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
  ui.Show({MessageKind::kGetPrompt, "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ"});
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

namespace {

// A terminal for the console to read from or draw on; the test holds the other end.
struct Terminal {
  Terminal() {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
      master = slave = -1;
  }
  ~Terminal() {
    if (file)
      std::fclose(file);
    else if (slave >= 0)
      close(slave);
    if (master >= 0)
      close(master);
  }
  FILE* Open(const char* mode) { return file = fdopen(slave, mode); }
  // What the console drew so far (the terminal turns "\n" into "\r\n").
  std::string Drawn() {
    std::string text;
    char buffer[4096];
    pollfd fd = {master, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0)
        break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }
  int master = -1, slave = -1;
  FILE* file = nullptr;
};

}  // namespace

TEST(ConsoleUi, AtTheSamplerPromptEnterGoesOnAndTheEndOfInputCancels) {
  struct Case {
    const char* name;
    MessageKind kind;
    const char* text;
    const char* typed;
    const char* shown;
    bool cancelled;
  };
  const std::string getPrompt = kGetPromptText, sendPrompt = kSendPromptText;
  const Case cases[] = {
      {"EnterAtTheGetPrompt", MessageKind::kGetPrompt, kGetPromptText, "\n",
       "[press Enter here when the FZ-1 is ready] ", false},
      {"CtrlDAtTheSendPrompt", MessageKind::kSendPrompt, kSendPromptText, "\x04",
       "[press Enter here when the FZ-1 is ready] \n", true},
      // Elsewhere the end of input only dismisses the message, as it always did.
      {"CtrlDAtAnotherMessage", MessageKind::kExchangeError, "Time out, try again", "\x04",
       "[press Enter] ", false},
  };
  CancelRequest cancel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal terminal;
    ASSERT_GE(terminal.master, 0);
    FILE* err = std::tmpfile();
    ConsoleOptions options;
    options.waitForEnter = true;
    options.waitingNoticeMs = 60000;
    {
      ConsoleUserInterface ui(options, err, terminal.Open("r"));
      ui.SetCancelRequest(&cancel);
      ASSERT_EQ(write(terminal.master, c.typed, 1), 1);
      ui.Show({c.kind, c.text});
      EXPECT_EQ(ui.EndedAtPrompt(), c.cancelled);
      EXPECT_EQ(cancel.Requested(), c.cancelled);
    }
    cancel.Clear();
    EXPECT_EQ(Contents(err), std::string(c.text) + "\n" + c.shown);
    std::fclose(err);
  }
}

TEST(ConsoleUi, AGetThatWaitsForTheSamplerSaysSoOnce) {
  FILE* err = std::tmpfile();
  ConsoleOptions options;
  options.waitingNoticeMs = 0;
  {
    ConsoleUserInterface ui(options, err, nullptr);
    ui.Show({MessageKind::kGetPrompt, kGetPromptText});
    // The notice comes from a thread of its own; a moment is plenty for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ui.ShowMessage("Time out, try again");
  }
  EXPECT_EQ(Contents(err), std::string(kGetPromptText) + "\n" + kWaitingForSamplerText +
                               "\nTime out, try again\n");
  std::fclose(err);

  // What comes before the time is up stops it, at once; a send's prompt starts none.
  err = std::tmpfile();
  options.waitingNoticeMs = 60000;
  const auto start = std::chrono::steady_clock::now();
  {
    ConsoleUserInterface ui(options, err, nullptr);
    ui.Show({MessageKind::kGetPrompt, kGetPromptText});
    EXPECT_EQ(ui.CreateProgressWindow(), nullptr);
    ui.Show({MessageKind::kSendPrompt, kSendPromptText});
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(Contents(err), std::string(kGetPromptText) + "\n" + kSendPromptText + "\n");
  std::fclose(err);
}

TEST(ConsoleUi, TheBarShowsTheRateOnlyOnceThereIsOneToMeasure) {
  FakeClock clock;
  Terminal terminal;
  ASSERT_GE(terminal.master, 0);
  ConsoleUserInterface ui(ConsoleOptions{}, terminal.Open("w"), nullptr);
  ui.SetClock(&clock);
  std::unique_ptr<ProgressWindow> bar = ui.CreateProgressWindow();
  ASSERT_NE(bar, nullptr);
  bar->SetRange(4);
  bar->Show();
  bar->SetPos(0);  // a block at once: nothing to measure yet
  std::string drawn = terminal.Drawn();
  EXPECT_NE(drawn.find("] 1/4 blocks  1.0 KB"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("KB/s"), std::string::npos) << drawn;
  clock.Advance(1000);
  bar->SetPos(1);
  drawn = terminal.Drawn();
  EXPECT_NE(drawn.find("] 2/4 blocks  2.0 KB  2.0 KB/s  0:01 left"), std::string::npos) << drawn;
  clock.Advance(1000);
  bar->SetPos(3);
  drawn = terminal.Drawn();
  EXPECT_NE(drawn.find("] 4/4 blocks  4.0 KB  2.0 KB/s"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("left"), std::string::npos) << drawn;
}

// The same time left as the GUI's progress line for the same moment, rounded up to the second.
TEST(ConsoleUi, TheBarsTimeLeftIsTheProgressLines) {
  struct Case {
    uint16_t total;
    int done;
    uint64_t elapsedMs;
    const char* expected;
  };
  const Case cases[] = {
      {74, 12, 8696, "] 12/74 blocks  12.0 KB  1.4 KB/s  0:45 left"},  // 44.93 s
      {65535, 3, 3000, "] 3/65535 blocks  3.0 KB  1.0 KB/s  18:12:12 left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    FakeClock clock;
    Terminal terminal;
    ASSERT_GE(terminal.master, 0);
    ConsoleUserInterface ui(ConsoleOptions{}, terminal.Open("w"), nullptr);
    ui.SetClock(&clock);
    std::unique_ptr<ProgressWindow> bar = ui.CreateProgressWindow();
    ASSERT_NE(bar, nullptr);
    bar->SetRange(c.total);
    bar->Show();
    clock.Advance(c.elapsedMs);
    bar->SetPos(c.done - 1);
    const std::string drawn = terminal.Drawn();
    EXPECT_NE(drawn.find(c.expected), std::string::npos) << drawn;
  }
}
