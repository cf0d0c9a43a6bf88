// fz1-sim: the simulated FZ-1 as a program of its own, on a MIDI input and output port of a JACK
// server, so that tamblo can be run and tested against it across a real MIDI server. It prints
// one line on stdout when its ports are ready and one when each transfer ends, for scripts and
// tests to wait on. Like a user at the sampler's panel it starts a dump when asked (a line on
// stdin, SIGUSR1) or once the host has been listening quietly for a while, never while a host's
// Send runs; with several dumps it sends them in turn.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/utf8_path.h"
#include "sim/jack_link.h"
#include "sim/simulated_sampler.h"

namespace {

constexpr uint64_t kNever = UINT64_MAX;

struct Options {
  std::string clientName = "fz1-sim";
  std::string server;
  std::string load;
  std::string make = "voice";
  std::vector<std::string> dumps;  // --dump, in the order given
  unsigned voiceBlocks = 8;
  int64_t getAfterMs = -1;
  int64_t getWhenWaitingMs = -1;
  bool getOnConnect = false;
  unsigned connectDelayMs = 200;
  unsigned afterFailureMs = 32000;
  std::string saveDir;
  bool paced = false;
  std::string fault = "none";
  int faultAt = 0;
  int strayCount = 20;
  unsigned faultDump = 0;  // 0: every dump
  bool once = false;
};

const std::map<std::string, SimFault> kFaults = {
    {"none", SimFault::kNone},
    {"missing-ack", SimFault::kMissingAck},
    {"wrong-checksum", SimFault::kWrongChecksum},
    {"wrong-end-byte", SimFault::kWrongEndByte},
    {"stray-bytes", SimFault::kStrayBytes},
    {"command-73", SimFault::kCommand73},
    {"unknown-command", SimFault::kUnknownCommand},
    {"other-manufacturer", SimFault::kOtherManufacturer},
    {"silence", SimFault::kSilence},
    {"cut-short", SimFault::kCutShort},
    {"note-on-inside", SimFault::kNoteOnInside},
};

volatile sig_atomic_t g_quit = 0;
volatile sig_atomic_t g_getAsked = 0;
JackLink* g_link = nullptr;

void OnSignal(int signal) {
  if (signal == SIGUSR1)
    g_getAsked = 1;
  else
    g_quit = 1;
  if (g_link)
    g_link->Wake();
}

uint64_t NowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

const char* Extension(uint8_t dataType) {
  static const char* const kExtensions[] = {".fzf", ".fzv", ".fzb", ".fze"};
  return dataType < 4 ? kExtensions[dataType] : ".fzx";
}

bool MakeDump(const std::string& kind, unsigned voiceBlocks, SimDump& dump) {
  if (kind == "voice")
    dump = MakeVoiceDump(static_cast<uint16_t>(voiceBlocks));
  else if (kind == "bank")
    dump = MakeBankDump();
  else if (kind == "full")
    dump = MakeFullDump();
  else if (kind == "effect")
    dump = MakeEffectDump();
  else
    return false;
  return true;
}

// `fileRefused`: a dump file named was refused (as against a kind that does not exist).
bool ChooseDumps(const Options& options, std::vector<SimDump>& dumps, std::string& error,
                 bool& fileRefused) {
  SimDump dump;
  fileRefused = false;
  if (options.dumps.empty()) {
    if (!options.load.empty()) {
      if (!LoadDumpFile(options.load, dump, error)) {
        fileRefused = true;
        return false;
      }
    } else if (!MakeDump(options.make, options.voiceBlocks, dump)) {
      error = "unknown dump kind \"" + options.make + "\" (voice, bank, full or effect)";
      return false;
    }
    dumps.push_back(std::move(dump));
    return true;
  }
  for (const std::string& choice : options.dumps) {
    if (!MakeDump(choice, options.voiceBlocks, dump) && !LoadDumpFile(choice, dump, error)) {
      std::error_code statusError;
      fileRefused = std::filesystem::symlink_status(Utf8Path(choice), statusError).type() !=
                    std::filesystem::file_type::not_found;
      error = "--dump " + choice + ": not voice, bank, full or effect, and not a dump file (" +
              error + ")";
      return false;
    }
    dumps.push_back(std::move(dump));
  }
  return true;
}

// What the main loop watches: lines on stdin, SIGUSR1, the time the next Get is due, and the
// sampler's state.
class Simulator {
 public:
  Simulator(const Options& options, JackLink& link, SimulatedSampler& sampler,
            std::vector<SimDump> dumps)
      : m_options(options), m_link(link), m_sampler(sampler), m_dumps(std::move(dumps)) {
    if (options.getAfterMs >= 0)
      m_getDueMs = NowMs() + static_cast<uint64_t>(options.getAfterMs);
  }

  // 0 when told to quit, 1 when the server went away.
  int Run() {
    while (!g_quit) {
      pollfd fds[2] = {{m_link.WakeFd(), POLLIN, 0}, {m_stdinOpen ? 0 : -1, POLLIN, 0}};
      poll(fds, 2, TimeoutMs());
      m_link.ClearWake();
      if (fds[1].revents)
        ReadStdin();
      if (g_getAsked) {
        g_getAsked = 0;
        StartGet();
      }
      if (m_link.ServerGone()) {
        Say("failed: the JACK server went away");
        return 1;
      }
      std::vector<uint8_t> bytes;
      m_link.TakeReceived(bytes);
      if (!bytes.empty()) {
        // A host that sends is not waiting for a dump: a Send has begun.
        m_quietSinceMs = NowMs();
        m_sampler.OnBytesFromHost(bytes.data(), bytes.size());
      }
      if (m_link.TakeOutputConnected()) {
        m_quietSinceMs = NowMs();
        m_sentThisConnection = 0;
      }
      if (m_getDueMs != kNever && NowMs() >= m_getDueMs) {
        m_getDueMs = kNever;
        StartGet();
      }
      if (const uint64_t due = WaitingGetDueMs(); due != kNever && NowMs() >= due)
        StartGet();
      Report();
      if (m_options.once && m_finished > 0)
        return 0;
    }
    return 0;
  }

 private:
  // When the next dump goes to a host that listens without sending; kNever when none is to go.
  // Each dump goes once to each connection, after the host has been quiet for the delay since it
  // connected or since the last exchange ended (longer after one that failed: the host first
  // waits out its own time limit).
  uint64_t WaitingGetDueMs() const {
    if (m_options.getWhenWaitingMs < 0 || !m_link.OutputConnected() || !m_sampler.Idle() ||
        m_sentThisConnection >= m_dumps.size() || (m_getRunning && !m_link.OutputIdle()))
      return kNever;
    const uint64_t delay =
        m_lastFailed ? m_options.afterFailureMs : static_cast<uint64_t>(m_options.getWhenWaitingMs);
    return m_quietSinceMs + delay;
  }

  int TimeoutMs() const {
    uint64_t due = std::min(m_getDueMs, WaitingGetDueMs());
    if (due == kNever)
      return -1;
    uint64_t now = NowMs();
    return due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, 60000));
  }

  void ReadStdin() {
    char chunk[256];
    ssize_t n = read(0, chunk, sizeof chunk);
    if (n <= 0) {
      m_stdinOpen = false;  // no input (as under CI): the other triggers still work
      return;
    }
    m_stdinText.append(chunk, static_cast<size_t>(n));
    size_t newline;
    while ((newline = m_stdinText.find('\n')) != std::string::npos) {
      std::string line = m_stdinText.substr(0, newline);
      m_stdinText.erase(0, newline + 1);
      if (line == "get" || line.empty())  // Enter at the console, as SAVE EXEC on the panel
        StartGet();
      else if (line == "quit")
        g_quit = 1;
    }
  }

  void StartGet() {
    // The held dump and the fault change only between exchanges.
    if (!m_sampler.Idle()) {
      Say("get refused: a transfer is running");
      return;
    }
    const size_t index = m_nextDump % m_dumps.size();
    if (m_options.faultDump != 0)
      m_sampler.SetFault(m_options.faultDump == m_nextDump + 1 ? m_fault : SimFaultSpec{});
    m_sampler.SetDumpToSend(m_dumps[index]);
    if (!m_sampler.StartGet()) {
      Say("get refused: a transfer is running");
      return;
    }
    ++m_nextDump;
    ++m_sentThisConnection;
    m_getRunning = true;
    m_reported = SimState::kGetRunning;
    Say(m_dumps.size() > 1 ? "get started dump=" + std::to_string(index + 1) : "get started");
  }

 public:
  void SetFault(SimFaultSpec fault) {
    m_fault = fault;
    m_sampler.SetFault(m_options.faultDump == 0 ? fault : SimFaultSpec{});
  }

 private:
  void Ended(bool failed) {
    m_quietSinceMs = NowMs();
    m_lastFailed = failed;
    ++m_finished;
  }

  void Report() {
    for (const SimDump& dump : m_sampler.ReceivedDumps()) {
      std::string line = "send done blocks=" + std::to_string(dump.blocks.size());
      if (!m_options.saveDir.empty()) {
        std::string path =
            (std::filesystem::path(m_options.saveDir) /
             ("received-" + std::to_string(++m_saved) + Extension(dump.header.dataType)))
                .string();
        line += SaveDumpFile(path, dump) ? " saved=" + path : " not-saved=" + path;
      }
      Say(line);
      m_getRunning = false;
      Ended(false);
    }
    m_sampler.ClearReceived();

    SimState state = m_sampler.State();
    if (state == SimState::kGetRunning)
      m_getRunning = true;
    if (state == m_reported)
      return;
    if (state == SimState::kDone && m_getRunning) {
      // Said once the end message has actually gone out.
      if (!m_link.OutputIdle())
        return;
      Say("get done");
      m_getRunning = false;
      Ended(false);
    } else if (state == SimState::kFailed) {
      Say("failed: " + m_sampler.FailureReason());
      m_getRunning = false;
      Ended(true);
    }
    m_reported = state;
  }

  const Options& m_options;
  JackLink& m_link;
  SimulatedSampler& m_sampler;
  std::vector<SimDump> m_dumps;
  SimFaultSpec m_fault;
  uint64_t m_getDueMs = kNever;
  bool m_stdinOpen = true;
  std::string m_stdinText;
  SimState m_reported = SimState::kIdle;
  bool m_getRunning = false;
  int m_saved = 0;
  int m_finished = 0;
  size_t m_nextDump = 0;
  size_t m_sentThisConnection = 0;
  uint64_t m_quietSinceMs = 0;
  bool m_lastFailed = false;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "fz1-sim: a simulated FZ-1 sampler on JACK MIDI ports.\n"
      "Lines on stdin: \"get\" or an empty line (Enter) starts a Get, \"quit\" ends the program; "
      "SIGUSR1 starts a Get too."};
  app.set_version_flag("-V,--version", std::string("fz1-sim ") + TAMBLO_VERSION);
  Options options;
  app.add_option("--name", options.clientName, "JACK client name")->capture_default_str();
  app.add_option("--server", options.server, "JACK server name (default: $JACK_DEFAULT_SERVER)");
  app.add_option("--load", options.load, "dump file to send on a Get");
  app.add_option("--make", options.make, "made-up dump to send: voice, bank, full or effect")
      ->capture_default_str();
  app.add_option("--dump", options.dumps,
                 "a dump to send, in turn with the others given: voice, bank, full, effect or a "
                 "dump file (give it once for each)")
      ->type_name("KIND|FILE");
  app.add_option("--voice-blocks", options.voiceBlocks, "wave blocks of the made-up voice")
      ->capture_default_str();
  app.add_option("--get-after-ms", options.getAfterMs, "start the Get this long after start-up");
  app.add_option("--get-when-waiting", options.getWhenWaitingMs,
                 "start the next dump once the host has listened this many milliseconds without "
                 "sending (each dump once to each connection; never during a Send)")
      ->type_name("MS");
  app.add_flag("--get-on-connect", options.getOnConnect,
               "the same as --get-when-waiting with the delay of --connect-delay-ms");
  app.add_option("--connect-delay-ms", options.connectDelayMs, "the delay of --get-on-connect")
      ->capture_default_str();
  app.add_option("--after-failure-ms", options.afterFailureMs,
                 "with --get-when-waiting: the quiet wait after a transfer that failed (the "
                 "host's own time limit is 30 seconds)")
      ->capture_default_str();
  app.add_option("--save-received", options.saveDir, "folder for every dump received")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--paced", options.paced, "send at the MIDI wire rate (3125 bytes a second)");
  std::string faultNames;
  for (const auto& [name, fault] : kFaults)
    faultNames += (faultNames.empty() ? "" : ", ") + name;
  app.add_option("--fault", options.fault, "fault to play: " + faultNames)
      ->check(CLI::IsMember(kFaults));
  app.add_option("--fault-at", options.faultAt,
                 "index of the sampler's message that gets the fault (from 0)");
  app.add_option("--fault-dump", options.faultDump,
                 "play the fault only in the Get of this number (from 1; 0: every one)")
      ->capture_default_str();
  app.add_option("--stray-count", options.strayCount, "bytes sent before a message by stray-bytes")
      ->capture_default_str();
  app.add_flag("--once", options.once, "end after the first transfer has ended");
  CLI11_PARSE(app, argc, argv);
  if (options.getOnConnect && options.getWhenWaitingMs < 0)
    options.getWhenWaitingMs = options.connectDelayMs;

  if (!options.server.empty())
    setenv("JACK_DEFAULT_SERVER", options.server.c_str(), 1);

  std::vector<SimDump> dumps;
  std::string error;
  bool fileRefused = false;
  if (!ChooseDumps(options, dumps, error, fileRefused)) {
    std::fprintf(stderr, "fz1-sim: %s\n", error.c_str());
    // A dump file that is there and cannot be sent is a failure; an unknown kind a usage error.
    return fileRefused ? 1 : 2;
  }

  JackLink link;
  if (!link.Open(options.clientName, options.paced, error)) {
    std::fprintf(stderr, "fz1-sim: %s\n", error.c_str());
    return 1;
  }
  g_link = &link;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGUSR1, &action, nullptr);

  SimulatedSampler sampler(&link);
  sampler.SetDumpToSend(dumps.front());
  Simulator simulator(options, link, sampler, std::move(dumps));
  simulator.SetFault(SimFaultSpec{kFaults.at(options.fault), options.faultAt, options.strayCount});

  Say("ready in=" + link.InPortName() + " out=" + link.OutPortName());
  int status = simulator.Run();
  g_link = nullptr;
  link.Close();
  return status;
}
