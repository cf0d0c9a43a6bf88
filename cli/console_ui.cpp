#include "cli/console_ui.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "transfer/dump_header.h"

namespace {

// "[#####.....] 12/40 blocks  12.0 KiB  3.1 KiB/s  0:09 left", redrawn in place with \r.
class ConsoleProgressWindow : public ProgressWindow {
 public:
  explicit ConsoleProgressWindow(FILE* err) : m_err(err) {}
  ~ConsoleProgressWindow() override {
    if (m_shown)
      std::fprintf(m_err, "\n");
  }
  void SetRange(uint16_t upper) override { m_upper = upper; }
  void Show() override {
    m_shown = true;
    m_start = std::chrono::steady_clock::now();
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
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    const double bytes = static_cast<double>(done) * kDumpBlockSize;
    const double rate = seconds > 0.05 ? bytes / seconds : 0.0;
    std::fprintf(m_err, "\r[%s] %d/%u blocks  %.1f KiB  %.1f KiB/s", bar, done,
                 static_cast<unsigned>(m_upper), bytes / 1024.0, rate / 1024.0);
    if (rate > 0.0 && done < m_upper) {
      const long left = static_cast<long>((m_upper - done) * kDumpBlockSize / rate);
      std::fprintf(m_err, "  %ld:%02ld left ", left / 60, left % 60);
    } else {
      std::fprintf(m_err, "             ");
    }
    std::fflush(m_err);
  }

  FILE* m_err;
  uint16_t m_upper = 0;
  bool m_shown = false;
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace

ConsoleUserInterface::ConsoleUserInterface(ConsoleOptions options, FILE* err, FILE* in)
    : m_options(std::move(options)),
      m_err(err),
      m_in(in),
      m_interactive(m_options.waitForEnter && in && isatty(fileno(in))),
      m_errIsTerminal(err && isatty(fileno(err))) {
  // Read a byte at a time, so that what poll() says of the descriptor is all there is to read.
  if (m_interactive && m_options.cancelledFd >= 0)
    std::setvbuf(m_in, nullptr, _IONBF, 0);
}

void ConsoleUserInterface::ShowMessage(const std::string& text) {
  ShowMessageAndNote(text, m_noteMaker ? m_noteMaker(text) : std::string());
}

void ConsoleUserInterface::ShowMessageAndNote(const std::string& text, const std::string& note) {
  ++m_messageCount;
  std::fprintf(m_err, "%s\n", text.c_str());
  if (!note.empty())
    std::fprintf(m_err, "tamblo: %s\n", note.c_str());
  if (m_interactive) {
    std::fprintf(m_err, "[press Enter] ");
    std::fflush(m_err);
    int c;
    while (WaitForInput() && (c = std::fgetc(m_in)) != EOF && c != '\n') {
    }
  }
  std::fflush(m_err);
}

bool ConsoleUserInterface::WaitForInput() {
  if (m_options.cancelledFd < 0)
    return true;
  pollfd fds[2] = {{fileno(m_in), POLLIN, 0}, {m_options.cancelledFd, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) >= 0)
      return (fds[1].revents & POLLIN) == 0;
    if (errno != EINTR)
      return true;
  }
}

void ConsoleUserInterface::ShowNote(const std::string& note) {
  std::fprintf(m_err, "tamblo: %s\n", note.c_str());
  std::fflush(m_err);
}

bool ConsoleUserInterface::ChooseFile(FileDialogKind kind, std::string& path) {
  const std::string& answer =
      kind == FileDialogKind::kOpen ? m_options.openPath : m_options.savePath;
  if (answer.empty())
    return false;
  // The save dialog asks before an existing file is replaced; so does the command line. A link
  // is replaced, not followed, so a dangling one is asked about too.
  struct stat st {};
  if (kind == FileDialogKind::kSave && lstat(answer.c_str(), &st) == 0 &&
      !AskYesNo("\"" + answer + "\" already exists. Replace it?"))
    return false;
  path = answer;
  return true;
}

bool ConsoleUserInterface::AskYesNo(const std::string& question) {
  std::fprintf(m_err, "%s %s\n", question.c_str(),
               m_options.force ? "Yes (--force)." : "No: give --force to allow it.");
  std::fflush(m_err);
  if (!m_options.force)
    m_refused = true;
  return m_options.force;
}

std::unique_ptr<ProgressWindow> ConsoleUserInterface::CreateProgressWindow() {
  if (!m_errIsTerminal)
    return nullptr;
  return std::make_unique<ConsoleProgressWindow>(m_err);
}
