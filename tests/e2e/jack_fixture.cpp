#include "tests/e2e/jack_fixture.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/e2e/jack_registry.h"

namespace {

using Steady = std::chrono::steady_clock;

int MsLeft(Steady::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void IgnoreJackText(const char*) {}

bool WriteTo(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// libjack keeps a database shared by every JACK client of the user in /dev/shm (jack_db-UID). A
// process killed while it holds that database's lock leaves it held, and every later client on
// the machine hangs in its open or close, deaf to SIGTERM; the list of running servers there has
// room for eight. So a program of these tests gives itself, its servers and the programs it
// starts a /dev/shm of their own, in a mount namespace of its own: as root, or else in a user
// namespace where the machine allows one. Done before main, while the process has one thread (a
// namespace is a thread's).
std::string EnterPrivateShm() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no mount namespace: ") + std::strerror(errno);
    // The same user inside as outside, so that files and JACK's own names stay this user's.
    if (!WriteTo("/proc/self/setgroups", "deny") ||
        !WriteTo("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteTo("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
      return std::string("no user mapping: ") + std::strerror(errno);
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tamblo-test-shm", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return std::string("no tmpfs on /dev/shm: ") + std::strerror(errno);
  return "";
}

const bool kPrivateShm = [] {
  const std::string problem = EnterPrivateShm();
  if (!problem.empty())
    std::fprintf(stderr,
                 "jack fixture: the machine's /dev/shm is shared (%s): a lock another process "
                 "left in libjack's database can hang these tests\n",
                 problem.c_str());
  return problem.empty();
}();

std::string UniqueName(const char* stem) {
  static std::atomic<int> counter{0};
  return std::string(stem) + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& stderrPath,
                         std::string& error) {
  if (argv.empty()) {
    error = "no program";
    return false;
  }
  // A child that has died must not kill us when we write to its standard input.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Everything the child needs is made before fork: after it, only async-signal-safe calls.
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const char* errPath = stderrPath.empty() ? "/dev/null" : stderrPath.c_str();
  pid_t parent = getpid();

  pid_t pid = fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
      _exit(126);
    int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || err < 0 || dup2(err, 2) < 0)
      _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  m_pid = pid;
  m_stdin = in[1];
  m_stdout = out[0];
  m_pending.clear();
  m_lines.clear();
  m_nextLine = 0;
  m_status = -1;
  return true;
}

bool ChildProcess::Running() {
  if (m_pid <= 0)
    return false;
  int status;
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
    return false;
  }
  return true;
}

bool ChildProcess::ReadMore(int timeoutMs) {
  if (m_stdout < 0)
    return false;
  pollfd fd{m_stdout, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0)
    return false;
  char chunk[4096];
  ssize_t n = read(m_stdout, chunk, sizeof chunk);
  if (n <= 0) {
    close(m_stdout);
    m_stdout = -1;
    return false;
  }
  m_pending.append(chunk, static_cast<size_t>(n));
  size_t newline;
  while ((newline = m_pending.find('\n')) != std::string::npos) {
    m_lines.push_back(m_pending.substr(0, newline));
    m_pending.erase(0, newline + 1);
  }
  return true;
}

bool ChildProcess::WaitForLine(const std::string& prefix, int timeoutMs, std::string* line) {
  Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (m_nextLine < m_lines.size()) {
      const std::string& candidate = m_lines[m_nextLine++];
      if (candidate.compare(0, prefix.size(), prefix) == 0) {
        if (line)
          *line = candidate;
        return true;
      }
    }
    int left = MsLeft(deadline);
    if (left == 0 || !ReadMore(left))
      return false;
  }
}

bool ChildProcess::WriteLine(const std::string& line) {
  if (m_stdin < 0)
    return false;
  std::string text = line + "\n";
  return write(m_stdin, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int ChildProcess::Stop(int graceMs) {
  if (m_stdin >= 0) {
    close(m_stdin);
    m_stdin = -1;
  }
  if (Running()) {
    kill(m_pid, SIGTERM);
    Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(graceMs);
    while (Running() && MsLeft(deadline) > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Running()) {
      kill(m_pid, SIGKILL);
      int status;
      waitpid(m_pid, &status, 0);
      m_status = 128 + SIGKILL;
      m_pid = -1;
    }
  }
  if (m_stdout >= 0) {
    close(m_stdout);
    m_stdout = -1;
  }
  return m_status;
}

bool JackServer::Answers() {
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(IgnoreJackText);
    jack_set_info_function(IgnoreJackText);
  });
  jack_status_t status;
  // A name of its own each time: a server asked again for a name it has just let go of may refuse.
  jack_client_t* client =
      jack_client_open(UniqueName("tamblo-fixture").c_str(), JackNoStartServer, &status);
  if (!client)
    return false;
  jack_client_close(client);
  return true;
}

bool JackServer::Start(std::string& error, unsigned periodFrames, int timeoutMs) {
  Stop();
  m_name = UniqueName("tamblo-test");
  setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
  setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  m_logPath = (std::filesystem::temp_directory_path() / (m_name + ".log")).string();
  // --sync: each cycle waits for every client to finish. Without it a client that runs late on
  // a loaded machine (nothing runs in realtime here) misses a cycle, and the MIDI events written
  // in that cycle are lost.
  std::vector<std::string> argv = {"jackd",     "--no-realtime",
                                   "--timeout", "5000",
                                   "-n",        m_name,
                                   "-d",        "dummy",
                                   "-r",        "48000",
                                   "-p",        std::to_string(periodFrames),
                                   "-C",        std::to_string(m_audioPorts),
                                   "-P",        std::to_string(m_audioPorts)};
  if (m_sync)
    argv.insert(argv.begin() + 2, "--sync");
  Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (!m_jackd.Start(argv, m_logPath, error))
      return false;
    while (!Answers() && m_jackd.Running() && MsLeft(deadline) > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (m_jackd.Running() && Answers())
      return true;
    std::string log = ReadText(m_logPath);
    bool machineFull = log.find("Too many servers") != std::string::npos;
    // Full of servers that are gone, killed before they could unregister, it would stay full.
    if (machineFull && ReclaimDeadJackServers() > 0) {
      m_jackd.Stop();
      continue;
    }
    if (!machineFull || MsLeft(deadline) == 0) {
      error = "jackd did not start: " + log;
      Stop();
      return false;
    }
    m_jackd.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}

void JackServer::Stop() {
  m_jackd.Stop(5000);
  if (!m_logPath.empty()) {
    std::error_code ignored;
    std::filesystem::remove(m_logPath, ignored);
    m_logPath.clear();
  }
  if (!m_name.empty()) {
    unsetenv("JACK_DEFAULT_SERVER");
    m_name.clear();
  }
}

std::string UnusedJackServerName() {
  return UniqueName("tamblo-none");
}

std::string Fz1SimPath() {
  return TAMBLO_FZ1_SIM_PATH;
}
