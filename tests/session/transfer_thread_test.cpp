// The transfer thread against a poster whose "GUI thread" is the test's own: what the transfer
// asks is answered there while the transfer thread waits, progress is coalesced while the GUI
// thread is behind, the cancel request ends a wait, and Stop ends a transfer that waits for an
// answer the GUI thread never gives.
#include "session/transfer_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "session/audio_send_box.h"
#include "session/gui_poster.h"
#include "tests/support/scripted_ui.h"

namespace {

using namespace std::chrono_literals;

// Tasks queue up until the test, standing for the GUI thread, runs them.
class QueuePoster : public GuiPoster {
 public:
  void Post(std::function<void()> task) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_tasks.push_back(std::move(task));
      ++m_posted;
    }
    m_cv.notify_all();
  }
  // Runs what is posted, sleeping while nothing is, until `done` holds after a task. False when
  // `limit` passed first.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_until(lock, deadline, [&] { return !m_tasks.empty(); }))
          return false;
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
      }
      task();
    }
    return true;
  }
  void RunQueued() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      tasks.swap(m_tasks);
    }
    for (auto& task : tasks)
      task();
  }
  size_t Posted() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posted;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::function<void()>> m_tasks;
  size_t m_posted = 0;
};

// The GUI's user interface: notes every call that reaches it off the GUI thread.
class GuiSideUi : public ScriptedUserInterface {
 public:
  void Show(const UserMessage& message) override {
    Check();
    ScriptedUserInterface::Show(message);
  }
  bool ChooseFile(FileDialogKind kind, std::string& path) override {
    Check();
    return ScriptedUserInterface::ChooseFile(kind, path);
  }
  bool AskYesNo(const std::string& question) override {
    Check();
    return ScriptedUserInterface::AskYesNo(question);
  }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
    Check();
    return ScriptedUserInterface::CreateProgressWindow();
  }
  int offThread = 0;

 private:
  void Check() {
    if (std::this_thread::get_id() != m_gui)
      ++offThread;
  }
  std::thread::id m_gui = std::this_thread::get_id();
};

class FixedBox : public AudioSendBox {
 public:
  AudioSendAnswer Ask(const AudioSendFacts& facts) override {
    asked = facts.question;
    gui = std::this_thread::get_id();
    return {AudioSendAction::kAsItIs, {}};
  }
  std::string asked;
  std::thread::id gui;
};

class TransferThreadTest : public testing::Test {
 protected:
  bool Start(TransferThread::Job job) {
    auto box = std::make_unique<FixedBox>();
    m_box = box.get();
    return thread.Start(
        ui, std::move(box), cancel, std::move(job),
        [this](const std::string& text) { statuses.push_back(text); },
        [this](std::optional<TransferView> shown) {
          ended = true;
          endedRunning = thread.Running();
          endedShown = std::move(shown);
        });
  }
  bool RunToEnd() {
    return poster.RunUntil([this] { return ended; });
  }

  QueuePoster poster;
  GuiSideUi ui;
  CancelRequest cancel;
  TransferThread thread{poster};
  FixedBox* m_box = nullptr;
  std::vector<std::string> statuses;
  bool ended = false;
  bool endedRunning = true;
  std::optional<TransferView> endedShown;
};

TransferView ViewSaying(std::string text) {
  TransferView view;
  view.statusText = std::move(text);
  return view;
}

TEST_F(TransferThreadTest, WhatTheTransferAsksIsAnsweredOnTheGuiThreadAndItsEndShownThere) {
  ui.AddYesNoAnswer(true);
  ui.AddFileAnswer("/tmp/piano.fzv");
  std::thread::id worker;
  ASSERT_TRUE(Start([&](TransferThreadSide& side) {
    worker = std::this_thread::get_id();
    side.status("Receiving");
    side.ui.Show(UserMessage(MessageKind::kGetPrompt, "Set the sampler"));
    const bool yes = side.ui.AskYesNo("Go on?");
    std::string path = "offered";
    const bool chosen = side.ui.ChooseFile(FileDialogKind::kSave, path);
    AudioSendFacts facts;
    facts.question = "Convert?";
    const AudioSendAnswer answer = side.box.Ask(facts);
    return std::optional<TransferView>(
        ViewSaying(std::string(yes ? "yes " : "no ") + (chosen ? path : "-") +
                   (answer.action == AudioSendAction::kAsItIs ? " as it is" : "")));
  }));
  EXPECT_TRUE(thread.Running());
  EXPECT_FALSE(Start([](TransferThreadSide&) { return std::optional<TransferView>(); }));
  ASSERT_TRUE(RunToEnd());

  EXPECT_EQ(ui.offThread, 0);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(ui.Events(),
            (std::vector<std::string>{"message:Set the sampler", "ask:Go on?", "file-save"}));
  EXPECT_EQ(ui.Shown().at(0).kind, MessageKind::kGetPrompt);
  EXPECT_EQ(statuses, std::vector<std::string>{"Receiving"});
  ASSERT_TRUE(endedShown);
  EXPECT_EQ(endedShown->statusText, "yes /tmp/piano.fzv as it is");
  EXPECT_FALSE(endedRunning);  // the thread has been joined before the end is shown
  EXPECT_FALSE(thread.Running());

  // And the next one starts.
  ended = false;
  ASSERT_TRUE(Start([](TransferThreadSide&) { return std::optional<TransferView>(); }));
  ASSERT_TRUE(RunToEnd());
  EXPECT_FALSE(endedShown);
}

TEST_F(TransferThreadTest, ProgressWhileTheGuiThreadIsBehindArrivesInOneStep) {
  std::promise<void> blocksDone;
  ASSERT_TRUE(Start([&](TransferThreadSide& side) {
    {
      std::unique_ptr<ProgressWindow> progress = side.ui.CreateProgressWindow();
      progress->SetRange(300);
      progress->Show();
      for (int block = 0; block < 300; ++block)
        progress->SetPos(block);
    }
    blocksDone.set_value();
    return std::optional<TransferView>();
  }));
  // The GUI thread runs nothing until every block has gone (a box is up there, say).
  ASSERT_EQ(blocksDone.get_future().wait_for(10s), std::future_status::ready);
  // The window made, one flush, the window removed (and perhaps the end already).
  EXPECT_LE(poster.Posted(), 4u);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(ui.Events(),
            (std::vector<std::string>{"progress-create", "progress-range:300", "progress-show",
                                      "progress-pos:299", "progress-destroy"}));
  EXPECT_EQ(ui.offThread, 0);
}

TEST_F(TransferThreadTest, AGuiThreadThatKeepsUpSeesEveryBlockInOrder) {
  std::mutex mutex;
  std::condition_variable shown;
  int seen = -1;
  class Window : public ProgressWindow {
   public:
    explicit Window(std::function<void(int)> pos) : m_pos(std::move(pos)) {}
    void SetRange(uint16_t) override {}
    void Show() override {}
    void SetPos(int pos) override { m_pos(pos); }

   private:
    std::function<void(int)> m_pos;
  };
  class PosUi : public ScriptedUserInterface {
   public:
    std::function<void(int)> pos;
    std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
      return std::make_unique<Window>(pos);
    }
  } posUi;
  std::vector<int> positions;
  posUi.pos = [&](int pos) {
    positions.push_back(pos);
    {
      std::lock_guard<std::mutex> lock(mutex);
      seen = pos;
    }
    shown.notify_all();
  };
  ASSERT_TRUE(thread.Start(
      posUi, std::make_unique<FixedBox>(), cancel,
      [&](TransferThreadSide& side) {
        std::unique_ptr<ProgressWindow> progress = side.ui.CreateProgressWindow();
        for (int block = 0; block < 5; ++block) {
          progress->SetPos(block);
          // Each block waits until the last is on the screen, as a slow wire would.
          std::unique_lock<std::mutex> lock(mutex);
          shown.wait(lock, [&] { return seen == block; });
        }
        return std::optional<TransferView>();
      },
      nullptr, [&](std::optional<TransferView>) { ended = true; }));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TransferThreadTest, TheCancelRequestEndsAWaitOnTheSampler) {
  ASSERT_TRUE(Start([&](TransferThreadSide&) {
    SteadyClock clock;
    clock.SleepUntil(clock.NowMs() + 60000, &cancel);
    return std::optional<TransferView>(ViewSaying(cancel.Requested() ? "Cancelled" : "timed out"));
  }));
  std::this_thread::sleep_for(20ms);
  const auto asked = std::chrono::steady_clock::now();
  cancel.Request();
  ASSERT_TRUE(RunToEnd());
  // Long before the 60 s the wait was for (how soon is the benchmark's to say).
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s);
  ASSERT_TRUE(endedShown);
  EXPECT_EQ(endedShown->statusText, "Cancelled");
}

TEST_F(TransferThreadTest, StopAnswersAWaitingQuestionAsCancelledAndShowsNothingAfter) {
  std::optional<bool> answer;
  ASSERT_TRUE(Start([&](TransferThreadSide& side) {
    answer = side.ui.AskYesNo("Go on?");
    std::string path;
    const bool chosen = side.ui.ChooseFile(FileDialogKind::kOpen, path);
    side.ui.Show(UserMessage(MessageKind::kPlain, "After"));
    side.status("late");
    return std::optional<TransferView>(ViewSaying(chosen ? "chosen" : "none"));
  }));
  // The GUI thread never takes the question; the program goes.
  std::this_thread::sleep_for(20ms);
  thread.Stop();
  EXPECT_FALSE(thread.Running());
  EXPECT_TRUE(cancel.Requested());
  ASSERT_TRUE(answer);
  EXPECT_FALSE(*answer);
  // What was posted and never run does nothing now.
  poster.RunQueued();
  EXPECT_TRUE(ui.Events().empty());
  EXPECT_TRUE(statuses.empty());
  EXPECT_FALSE(ended);
}

}  // namespace
