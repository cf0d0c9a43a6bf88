// The handler only writes the signal's number to a pipe; a watcher thread takes it from there
// and asks for the cancel. The same thread ends the process if the program has not come back by
// the end of the grace, or at a second signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/clock/cancel_request.h"
#include "platform/console/signal_cancel.h"
#include "platform/files/files_in_progress.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
// How long a cancelled program has to release what it holds and end by itself. A wait that never
// looks at the cancel (a MIDI system that does not answer, a library call that hangs) ends here.
constexpr int kGraceMs = 5000;

// The write end of the pipe the handler writes to; -1 makes a signal do nothing.
std::atomic<int> g_wakeFd{-1};
struct sigaction g_previous[2];

extern "C" void OnSignal(int signal) {
  const int savedErrno = errno;
  const int fd = g_wakeFd.load();
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: a signal is already on its way to the watcher.
    [[maybe_unused]] const ssize_t written = write(fd, &number, 1);
  }
  errno = savedErrno;
}

bool MakePipe(int fds[2]) {
  if (pipe(fds) != 0)
    return false;
  for (int i = 0; i < 2; ++i)
    fcntl(fds[i], F_SETFD, FD_CLOEXEC);
  // The handler must never block on it.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  return true;
}

void ClosePipe(int fds[2]) {
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0)
      close(fds[i]);
    fds[i] = -1;
  }
}

}  // namespace

struct SignalCancel::Watch {
  explicit Watch(CancelRequest& c) : cancel(c) {}
  void Run();
  // Settles the files being written and ends the process with the first signal's status.
  [[noreturn]] static void EndNow(int first);

  CancelRequest& cancel;
  int wake[2] = {-1, -1};       // the handler's pipe: a signal's number, or 0 to stop watching
  int cancelled[2] = {-1, -1};  // written once, never read: stays readable
  std::atomic<int> signal{0};
  std::thread watcher;
  bool installed = false;
};

SignalCancel::SignalCancel(CancelRequest& cancel) : m_watch(std::make_unique<Watch>(cancel)) {
  Watch& w = *m_watch;
  if (!MakePipe(w.wake) || !MakePipe(w.cancelled)) {
    ClosePipe(w.wake);
    ClosePipe(w.cancelled);
    return;
  }
  w.watcher = std::thread([&w] { w.Run(); });
  g_wakeFd.store(w.wake[1]);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // The MIDI system's threads and the program's own go on with their calls.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < 2; ++i)
    sigaction(kSignals[i], &action, &g_previous[i]);
  w.installed = true;
}

SignalCancel::~SignalCancel() {
  Watch& w = *m_watch;
  if (!w.installed)
    return;
  // From here a signal does nothing until the handlers before come back.
  g_wakeFd.store(-1);
  const unsigned char stop = 0;
  while (write(w.wake[1], &stop, 1) < 0 && errno == EINTR) {
  }
  w.watcher.join();
  for (size_t i = 0; i < 2; ++i)
    sigaction(kSignals[i], &g_previous[i], nullptr);
  ClosePipe(w.wake);
  ClosePipe(w.cancelled);
}

int SignalCancel::Signal() const {
  return m_watch->signal.load();
}

int SignalCancel::CancelledFd() const {
  return m_watch->cancelled[0];
}

void SignalCancel::Watch::Run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline{};
  for (;;) {
    int timeoutMs = -1;
    if (signal.load() != 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      timeoutMs = left > 0 ? static_cast<int>(left) : 0;
    }
    pollfd wakeFd{wake[0], POLLIN, 0};
    const int ready = poll(&wakeFd, 1, timeoutMs);
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready == 0)
      EndNow(signal.load());  // the program did not come back by itself
    unsigned char number = 0;
    const ssize_t got = read(wake[0], &number, 1);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0 || number == 0)
      return;
    int none = 0;
    if (!signal.compare_exchange_strong(none, number))
      EndNow(signal.load());  // a second signal: the user will not wait for the cleanup
    cancel.Request();
    deadline = Clock::now() + std::chrono::milliseconds(kGraceMs);
    const unsigned char mark = 1;
    [[maybe_unused]] const ssize_t written = write(cancelled[1], &mark, 1);
  }
}

void SignalCancel::Watch::EndNow(int first) {
  SettleFilesInProgress();
  _exit(ExitStatusFor(first));
}
