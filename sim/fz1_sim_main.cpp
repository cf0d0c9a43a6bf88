// fz1-sim: the simulated FZ-1 as a program of its own, on a MIDI input and output port of a JACK
// server, so that tamblo can be run and tested against it across a real MIDI server. It prints
// one line on stdout when its ports are ready and one when each transfer ends, for scripts and
// tests to wait on.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sim/jack_link.h"
#include "sim/simulated_sampler.h"

namespace {

constexpr uint64_t kNever = UINT64_MAX;

struct Options {
  std::string clientName = "fz1-sim";
  std::string server;
  std::string load;
  std::string make = "voice";
  unsigned voiceBlocks = 8;
  int64_t getAfterMs = -1;
  bool getOnConnect = false;
  unsigned connectDelayMs = 200;
  std::string saveDir;
  bool paced = false;
  std::string fault = "none";
  int faultAt = 0;
  int strayCount = 20;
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
};

volatile sig_atomic_t g_quit = 0;
JackLink* g_link = nullptr;

void OnSignal(int) {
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

bool ChooseDump(const Options& options, SimDump& dump, std::string& error) {
  if (!options.load.empty())
    return LoadDumpFile(options.load, dump, error);
  if (options.make == "voice")
    dump = MakeVoiceDump(static_cast<uint16_t>(options.voiceBlocks));
  else if (options.make == "bank")
    dump = MakeBankDump();
  else if (options.make == "full")
    dump = MakeFullDump();
  else if (options.make == "effect")
    dump = MakeEffectDump();
  else {
    error = "unknown dump kind \"" + options.make + "\" (voice, bank, full or effect)";
    return false;
  }
  return true;
}

// What the main loop watches: lines on stdin, the time the Get is due, and the sampler's state.
class Simulator {
 public:
  Simulator(const Options& options, JackLink& link, SimulatedSampler& sampler)
      : m_options(options), m_link(link), m_sampler(sampler) {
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
      if (m_link.ServerGone()) {
        Say("failed: the JACK server went away");
        return 1;
      }
      std::vector<uint8_t> bytes;
      m_link.TakeReceived(bytes);
      if (!bytes.empty())
        m_sampler.OnBytesFromHost(bytes.data(), bytes.size());
      if (m_link.TakeOutputConnected() && m_options.getOnConnect)
        m_getDueMs = NowMs() + m_options.connectDelayMs;
      if (m_getDueMs != kNever && NowMs() >= m_getDueMs) {
        m_getDueMs = kNever;
        StartGet();
      }
      Report();
      if (m_options.once && m_finished > 0)
        return 0;
    }
    return 0;
  }

 private:
  int TimeoutMs() const {
    if (m_getDueMs == kNever)
      return -1;
    uint64_t now = NowMs();
    return m_getDueMs <= now ? 0 : static_cast<int>(m_getDueMs - now);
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
      if (line == "get")
        StartGet();
      else if (line == "quit")
        g_quit = 1;
    }
  }

  void StartGet() {
    if (m_sampler.StartGet())
      Say("get started");
    else
      Say("get refused: a transfer is running");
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
      ++m_finished;
      m_getRunning = false;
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
      ++m_finished;
    } else if (state == SimState::kFailed) {
      Say("failed: " + m_sampler.FailureReason());
      m_getRunning = false;
      ++m_finished;
    }
    m_reported = state;
  }

  const Options& m_options;
  JackLink& m_link;
  SimulatedSampler& m_sampler;
  uint64_t m_getDueMs = kNever;
  bool m_stdinOpen = true;
  std::string m_stdinText;
  SimState m_reported = SimState::kIdle;
  bool m_getRunning = false;
  int m_saved = 0;
  int m_finished = 0;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "fz1-sim: a simulated FZ-1 sampler on JACK MIDI ports.\n"
      "Lines on stdin: \"get\" starts a Get, \"quit\" ends the program."};
  app.set_version_flag("-V,--version", std::string("fz1-sim ") + TAMBLO_VERSION);
  Options options;
  app.add_option("--name", options.clientName, "JACK client name")->capture_default_str();
  app.add_option("--server", options.server, "JACK server name (default: $JACK_DEFAULT_SERVER)");
  app.add_option("--load", options.load, "dump file to send on a Get");
  app.add_option("--make", options.make, "made-up dump to send: voice, bank, full or effect")
      ->capture_default_str();
  app.add_option("--voice-blocks", options.voiceBlocks, "wave blocks of the made-up voice")
      ->capture_default_str();
  app.add_option("--get-after-ms", options.getAfterMs, "start the Get this long after start-up");
  app.add_flag("--get-on-connect", options.getOnConnect,
               "start the Get when the host connects to our output port");
  app.add_option("--connect-delay-ms", options.connectDelayMs,
                 "how long after that connection the Get starts")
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
  app.add_option("--stray-count", options.strayCount, "bytes sent before a message by stray-bytes")
      ->capture_default_str();
  app.add_flag("--once", options.once, "end after the first transfer has ended");
  CLI11_PARSE(app, argc, argv);

  if (!options.server.empty())
    setenv("JACK_DEFAULT_SERVER", options.server.c_str(), 1);

  SimDump dump;
  std::string error;
  if (!ChooseDump(options, dump, error)) {
    std::fprintf(stderr, "fz1-sim: %s\n", error.c_str());
    return 2;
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

  SimulatedSampler sampler(&link);
  sampler.SetDumpToSend(dump);
  sampler.SetFault(SimFaultSpec{kFaults.at(options.fault), options.faultAt, options.strayCount});

  Say("ready in=" + link.InPortName() + " out=" + link.OutPortName());
  int status = Simulator(options, link, sampler).Run();
  g_link = nullptr;
  link.Close();
  return status;
}
