#include "cli/console_ui.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "files/path_checks.h"
#include "files/sampler_memory.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/console/console_input.h"
#include "session/output_path.h"
#include "session/replace_question.h"
#include "session/wire_time.h"
#include "transfer/dump_header.h"
#include "transfer/progress_figures.h"

namespace {

// The prompts to set the sampler before a transfer; Enter there says the sampler is ready.
bool IsSamplerPrompt(MessageKind kind) {
  return kind == MessageKind::kGetPrompt || kind == MessageKind::kSendPrompt;
}

// Below this the time taken says nothing of the cable's rate (an unpaced cable is done in less).
constexpr uint64_t kShortestMeasuredMs = 50;

// "[#####.....] 12/40 blocks  12.0 KB  3.1 KB/s  0:09 left", redrawn in place with \r. The
// rate and the time left are measured on the program's clock, and left out until there is
// something to measure: never a rate of 0.0 for a transfer that was simply quick.
// `lineOpen` is the interface's: true while the bar is the last thing on the terminal's line, so
// that whatever is printed next starts a line of its own.
class ConsoleProgressWindow : public ProgressWindow {
 public:
  ConsoleProgressWindow(FILE* err, Clock& clock, bool& lineOpen)
      : m_err(err), m_clock(clock), m_lineOpen(lineOpen) {}
  ~ConsoleProgressWindow() override {
    if (m_lineOpen)
      std::fprintf(m_err, "\n");
    m_lineOpen = false;
  }
  void SetRange(uint16_t upper) override { m_upper = upper; }
  void Show() override {
    m_shown = true;
    m_startMs = m_clock.NowMs();
    Draw(0);
  }
  void SetPos(int pos) override { Draw(pos + 1); }  // after block i, i + 1 blocks are done

 private:
  void Draw(int done) {
    if (!m_shown)
      return;
    constexpr int kWidth = 24;
    const int filled = m_upper ? done * kWidth / m_upper : kWidth;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i)
      bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    const uint64_t elapsedMs = m_clock.NowMs() - m_startMs;
    const double bytes = static_cast<double>(done) * kDumpBlockSize;
    int length = std::fprintf(m_err, "\r[%s] %d/%u blocks  %.1f KB", bar, done,
                              static_cast<unsigned>(m_upper), bytes / 1024.0);
    ProgressFigures figures;
    if (elapsedMs >= kShortestMeasuredMs && MeasureProgress(done, m_upper, elapsedMs, figures)) {
      length += std::fprintf(m_err, "  %.1f KB/s", figures.kbPerSecond);
      if (done < m_upper)
        length += std::fprintf(m_err, "  %s left", DurationText(figures.secondsLeft).c_str());
    }
    // Spaces over what a longer line before left behind.
    if (length < m_longest)
      std::fprintf(m_err, "%*s", m_longest - length, "");
    m_longest = std::max(m_longest, length);
    std::fflush(m_err);
    m_lineOpen = true;
  }

  FILE* m_err;
  Clock& m_clock;
  bool& m_lineOpen;
  uint16_t m_upper = 0;
  bool m_shown = false;
  uint64_t m_startMs = 0;
  int m_longest = 0;
};

}  // namespace

ConsoleUserInterface::ConsoleUserInterface(ConsoleOptions options, FILE* err, FILE* in)
    : m_options(std::move(options)),
      m_clock(&DefaultSteadyClock()),
      m_err(err),
      m_in(in),
      m_interactive(m_options.waitForEnter && IsTerminal(in)),
      m_errIsTerminal(IsTerminal(err)) {
  if (m_interactive && m_options.cancelledFd >= 0)
    PrepareInputForWaits(m_in);
}

ConsoleUserInterface::~ConsoleUserInterface() {
  StopWaitingNotice();
}

bool ConsoleUserInterface::Cancelled() const {
  return m_cancel && m_cancel->Requested();
}

void ConsoleUserInterface::StartWaitingNotice() {
  StopWaitingNotice();
  if (!m_options.waitingNotice)
    return;
  m_noticeStopped = false;
  m_noticeThread = std::thread([this] {
    std::unique_lock<std::mutex> lock(m_noticeMutex);
    if (!m_noticeCv.wait_for(lock, std::chrono::milliseconds(m_options.waitingNoticeMs),
                             [this] { return m_noticeStopped; })) {
      std::fprintf(m_err, "%s\n", kWaitingForSamplerText);
      std::fflush(m_err);
    }
  });
}

void ConsoleUserInterface::StopWaitingNotice() {
  if (!m_noticeThread.joinable())
    return;
  {
    std::lock_guard<std::mutex> lock(m_noticeMutex);
    m_noticeStopped = true;
  }
  m_noticeCv.notify_all();
  m_noticeThread.join();
}

void ConsoleUserInterface::EndProgressLine() {
  if (!m_progressLineOpen)
    return;
  std::fprintf(m_err, "\n");
  m_progressLineOpen = false;
}

void ConsoleUserInterface::Show(const UserMessage& message) {
  const std::string& text = message.text;
  const std::string note =
      !message.note.empty() || !m_noteMaker ? message.note : m_noteMaker(message);
  StopWaitingNotice();
  EndProgressLine();
  ++m_messageCount;
  if (IsSamplerPrompt(message.kind))
    m_samplerPromptShown = true;
  // How long the Send will take, before the user is asked to set the sampler for it: said to a
  // person at the console, who can still stop it at the prompt. What a script reads of a run
  // with no terminal stays as it was.
  if (message.kind == MessageKind::kSendPrompt && message.blocks > 0 &&
      (m_interactive || m_errIsTerminal))
    std::fprintf(m_err, "tamblo: %s\n", SendTimeLine(message.blocks).c_str());
  // A voice the sampler cannot hold is worth a word to anyone, before it is asked for.
  if (message.kind == MessageKind::kSendPrompt)
    if (const std::string excess = MemoryExcessText(message.waveBlocks); !excess.empty())
      std::fprintf(m_err, "tamblo: %s\n", excess.c_str());
  std::fprintf(m_err, "%s\n", text.c_str());
  if (!note.empty())
    std::fprintf(m_err, "tamblo: %s\n", note.c_str());
  const bool prompt = IsSamplerPrompt(message.kind);
  if (m_interactive) {
    std::fprintf(m_err, prompt ? "[press Enter here when the FZ-1 is ready] " : "[press Enter] ");
    std::fflush(m_err);
    int c = 0;
    while (WaitForInput() && (c = std::fgetc(m_in)) != EOF && c != '\n') {
    }
    // Ctrl+D at the prompt: the user does not want to go on. The transfer stops as at Cancel;
    // at any other message the input's end only dismisses it, as before.
    if (c == EOF && prompt && !Cancelled()) {
      m_endedAtPrompt = true;
      std::fprintf(m_err, "\n");
      if (m_cancel)
        m_cancel->Request();
    }
  }
  std::fflush(m_err);
  if (message.kind == MessageKind::kGetPrompt && !Cancelled())
    StartWaitingNotice();
}

bool ConsoleUserInterface::WaitForInput() {
  return WaitForInputOrCancel(m_in, m_options.cancelledFd);
}

void ConsoleUserInterface::ShowNote(const std::string& note) {
  StopWaitingNotice();
  EndProgressLine();
  std::fprintf(m_err, "tamblo: %s\n", note.c_str());
  std::fflush(m_err);
}

bool ConsoleUserInterface::ChooseFile(FileDialogKind kind, std::string& path) {
  const std::string& answer =
      kind == FileDialogKind::kOpen ? m_options.openPath : m_options.savePath;
  if (answer.empty())
    return false;
  // The save dialog asks before an existing file is replaced; so does the command line, as for
  // every file the program writes (session/output_path.h). A link is replaced, not followed, so a
  // dangling one is asked about too. A folder is never replaced: the name written gets the dump's
  // extension, and is refused if that is a folder too. A pipe or a device is never replaced,
  // whatever the options: it is refused instead of asked about.
  if (kind == FileDialogKind::kSave) {
    std::string refusal;
    switch (JudgeOutputPath(
        answer, [this](const std::string& question) { return AskYesNo(question); }, refusal)) {
      case OutputPlace::kRefused:
        ShowNote(refusal);
        m_refused = true;
        return false;
      case OutputPlace::kDeclined:
        return false;
      case OutputPlace::kFree:
      case OutputPlace::kReplaced:
        break;
    }
  }
  path = answer;
  return true;
}

bool ConsoleUserInterface::AskYesNo(const std::string& question) {
  StopWaitingNotice();
  EndProgressLine();
  std::fprintf(m_err, "%s %s\n", question.c_str(), ForcedAnswerText(m_options.force));
  std::fflush(m_err);
  if (!m_options.force)
    m_refused = true;
  return m_options.force;
}

std::unique_ptr<ProgressWindow> ConsoleUserInterface::CreateProgressWindow() {
  StopWaitingNotice();
  if (!m_errIsTerminal)
    return nullptr;
  return std::make_unique<ConsoleProgressWindow>(m_err, *m_clock, m_progressLineOpen);
}
