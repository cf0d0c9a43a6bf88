// A private JACK server for a test or benchmark (jackd on the dummy driver, under a name no other
// run uses) and child programs such as fz1-sim whose standard output is read line by line.
// Children are sent SIGTERM when the process that started them dies, so nothing outlives a
// crashed test. (SIGTERM, not SIGKILL: a jackd killed outright leaves its entry in the machine's
// JACK registry, which holds only 8 servers.) Tests using a server take the ctest resource lock
// "jackd", so that one ctest run never starts more than one at a time.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A child program with its standard input and output on pipes; standard error goes to a file.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Start(const std::vector<std::string>& argv, const std::string& stderrPath,
             std::string& error);
  bool Running();
  // The next whole line of the child's standard output that starts with `prefix`; lines before
  // it are skipped. False when none comes within `timeoutMs` or the child's output ends.
  bool WaitForLine(const std::string& prefix, int timeoutMs, std::string* line = nullptr);
  bool WriteLine(const std::string& line);
  // SIGTERM, then SIGKILL if the child is still there after `graceMs`. The exit status, or -1.
  int Stop(int graceMs = 2000);
  pid_t Pid() const { return m_pid; }
  // Every line read so far, for the message of a failing test.
  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  bool ReadMore(int timeoutMs);

  pid_t m_pid = -1;
  int m_stdin = -1;
  int m_stdout = -1;
  std::string m_pending;
  std::vector<std::string> m_lines;
  size_t m_nextLine = 0;
  int m_status = -1;
};

// jackd --no-realtime on the dummy driver. Start sets JACK_DEFAULT_SERVER (and
// JACK_NO_AUDIO_RESERVATION, JACK_NO_START_SERVER) in this process, so that its children and the
// process itself meet this server only; the destructor stops it whatever happened.
class JackServer {
 public:
  JackServer() = default;
  ~JackServer() { Stop(); }
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  // Waits until the server answers a client, at most `timeoutMs`; while the machine has as many
  // servers as JACK allows (other runs), it waits for one of them to end. periodFrames at 48 kHz
  // sets the latency of every hop through the server.
  bool Start(std::string& error, unsigned periodFrames = 128, int timeoutMs = 60000);
  // Before Start: false for the server's default mode, in which a cycle does not wait for a late
  // client, and what that client should have read or written in it is lost.
  void SetSynchronous(bool sync) { m_sync = sync; }
  // Before Start: the capture and playback ports of the "system" client (none unless set).
  void SetAudioPorts(int ports) { m_audioPorts = ports; }
  void Stop();
  const std::string& Name() const { return m_name; }
  // The server's process, for a test that holds it stopped.
  pid_t Pid() const { return m_jackd.Pid(); }
  // True when a client can connect to the server JACK_DEFAULT_SERVER names right now (never
  // starting one); the JACK library prints nothing either way.
  static bool Answers();

 private:
  ChildProcess m_jackd;
  bool m_sync = true;
  int m_audioPorts = 0;
  std::string m_name;
  std::string m_logPath;
};

// A server name that no server runs under, for tests of what happens without one.
std::string UnusedJackServerName();

// The path of fz1-sim in the build tree.
std::string Fz1SimPath();
