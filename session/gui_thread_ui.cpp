#include "session/gui_thread_ui.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "session/gui_poster.h"

void GuiThreadLine::Close() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
  }
  m_answered.notify_all();
}

bool GuiThreadLine::Closed() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_closed;
}

void GuiThreadLine::Answered(bool& done) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    done = true;
  }
  m_answered.notify_all();
}

bool GuiThreadLine::WaitFor(const bool& done) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_answered.wait(lock, [&] { return done || m_closed; });
  return done;
}

namespace {

// Asks on the GUI thread and sleeps until the answer is there. The answer is read only once the
// GUI thread has said it is done with it: a closed line leaves a box that is still up alone.
template <typename Result>
Result AskOnGuiThread(GuiPoster& poster, const std::shared_ptr<GuiThreadLine>& line,
                      std::function<Result()> ask, Result whenClosed) {
  struct Call {
    std::optional<Result> answer;
    bool done = false;
  };
  auto call = std::make_shared<Call>();
  poster.Post([line, call, ask = std::move(ask)] {
    if (line->Closed())
      return;
    call->answer = ask();
    line->Answered(call->done);
  });
  if (!line->WaitFor(call->done))
    return whenClosed;
  return std::move(*call->answer);
}

// The progress window of one transfer: made, changed and removed on the GUI thread. The
// transfer thread only queues what is to change; at most one flush is waiting to run at a time,
// and a position or a line replaces the one queued before it, so a GUI thread that is behind
// (a box is up) catches up in one step.
struct ProgressShared {
  enum class Op { kRange, kShow, kPos, kLine };
  struct Change {
    Op op;
    int value = 0;
    std::string line;
  };

  std::mutex mutex;
  std::vector<Change> queued;  // guarded by mutex
  bool flushPosted = false;    // guarded by mutex
  // The GUI's window, and what the flush is doing: touched on the GUI thread only.
  std::unique_ptr<ProgressWindow> window;
  bool flushing = false;
  bool removeAfterFlush = false;

  // On the GUI thread. A window that runs the event loop itself (to appear at once) may run the
  // next flush or the removal inside this one: they wait for this one to end.
  void Flush() {
    if (flushing)
      return;
    flushing = true;
    for (;;) {
      std::vector<Change> changes;
      {
        std::lock_guard<std::mutex> lock(mutex);
        changes.swap(queued);
        flushPosted = false;
      }
      if (changes.empty() || !window)
        break;
      for (const Change& change : changes)
        Apply(change);
    }
    flushing = false;
    if (removeAfterFlush)
      window.reset();
  }
  void Remove() {
    if (flushing) {
      removeAfterFlush = true;
      return;
    }
    Flush();
    window.reset();
  }
  void Apply(const Change& change) {
    switch (change.op) {
      case Op::kRange:
        window->SetRange(static_cast<uint16_t>(change.value));
        break;
      case Op::kShow:
        window->Show();
        break;
      case Op::kPos:
        window->SetPos(change.value);
        break;
      case Op::kLine:
        window->SetLine(change.line);
        break;
    }
  }
};

class GuiThreadProgressWindow : public ProgressWindow {
 public:
  GuiThreadProgressWindow(GuiPoster& poster, UserInterface& shown,
                          std::shared_ptr<GuiThreadLine> line)
      : m_poster(poster), m_line(std::move(line)), m_shared(std::make_shared<ProgressShared>()) {
    m_poster.Post([line = m_line, shared = m_shared, &shown] {
      if (!line->Closed())
        shared->window = shown.CreateProgressWindow();
    });
  }
  ~GuiThreadProgressWindow() override {
    // What is still queued is shown, then the window goes: after every task posted before.
    m_poster.Post([shared = m_shared] { shared->Remove(); });
  }
  GuiThreadProgressWindow(const GuiThreadProgressWindow&) = delete;
  GuiThreadProgressWindow& operator=(const GuiThreadProgressWindow&) = delete;

  void SetRange(uint16_t upper) override { Queue({ProgressShared::Op::kRange, upper, {}}); }
  void Show() override { Queue({ProgressShared::Op::kShow, 0, {}}); }
  void SetPos(int pos) override { Queue({ProgressShared::Op::kPos, pos, {}}); }
  void SetLine(const std::string& line) override { Queue({ProgressShared::Op::kLine, 0, line}); }

 private:
  void Queue(ProgressShared::Change change) {
    bool post = false;
    {
      std::lock_guard<std::mutex> lock(m_shared->mutex);
      std::vector<ProgressShared::Change>& queued = m_shared->queued;
      const bool replaces =
          change.op == ProgressShared::Op::kPos || change.op == ProgressShared::Op::kLine;
      if (replaces && !queued.empty() && queued.back().op == change.op)
        queued.back() = std::move(change);
      else
        queued.push_back(std::move(change));
      post = !m_shared->flushPosted;
      m_shared->flushPosted = true;
    }
    if (post)
      m_poster.Post([line = m_line, shared = m_shared] {
        if (!line->Closed())
          shared->Flush();
      });
  }

  GuiPoster& m_poster;
  std::shared_ptr<GuiThreadLine> m_line;
  std::shared_ptr<ProgressShared> m_shared;
};

}  // namespace

void GuiThreadUserInterface::Show(const UserMessage& message) {
  AskOnGuiThread<bool>(
      m_poster, m_line,
      [&shown = m_shown, message] {
        shown.Show(message);
        return true;
      },
      false);
}

void GuiThreadUserInterface::ShowNote(const std::string& note) {
  AskOnGuiThread<bool>(
      m_poster, m_line,
      [&shown = m_shown, note] {
        shown.ShowNote(note);
        return true;
      },
      false);
}

bool GuiThreadUserInterface::ChooseFile(FileDialogKind kind, std::string& path) {
  return ChoosePathOnGuiThread(path, [&shown = m_shown, kind](std::string& answer) {
    return shown.ChooseFile(kind, answer);
  });
}

bool GuiThreadUserInterface::ChooseFolder(std::string& path) {
  return ChoosePathOnGuiThread(
      path, [&shown = m_shown](std::string& answer) { return shown.ChooseFolder(answer); });
}

bool GuiThreadUserInterface::ChoosePathOnGuiThread(
    std::string& path, std::function<bool(std::string& answer)> choose) {
  using Answer = std::optional<std::string>;
  Answer chosen = AskOnGuiThread<Answer>(
      m_poster, m_line,
      [choose = std::move(choose), offered = path]() -> Answer {
        std::string answer = offered;
        if (!choose(answer))
          return std::nullopt;
        return answer;
      },
      std::nullopt);
  if (!chosen)
    return false;
  path = std::move(*chosen);
  return true;
}

bool GuiThreadUserInterface::AskYesNo(const std::string& question) {
  return AskOnGuiThread<bool>(
      m_poster, m_line, [&shown = m_shown, question] { return shown.AskYesNo(question); }, false);
}

std::unique_ptr<ProgressWindow> GuiThreadUserInterface::CreateProgressWindow() {
  return std::make_unique<GuiThreadProgressWindow>(m_poster, m_shown, m_line);
}

AudioSendAnswer GuiThreadAudioSendBox::Ask(const AudioSendFacts& facts) {
  return AskOnGuiThread<AudioSendAnswer>(
      m_poster, m_line, [&shown = m_shown, facts] { return shown.Ask(facts); }, AudioSendAnswer{});
}
