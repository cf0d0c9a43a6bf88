// What tamblo play costs while it plays: its processor time over wall time against that of an
// idle JACK client (one that writes silence to two ports), both over a private jackd on the dummy
// driver at 48000 Hz and a 1024-frame period, a 10-second 36000 Hz voice played into a recording
// client. The goal: at most 2% of a core beyond the idle client.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "sim/simulated_sampler.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/playback/jack_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Processor seconds (user and system) a process has used so far, from /proc.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos)
    return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14)
      utime = std::stoul(field);
    if (k == 15)
      stime = std::stoul(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// A process's share of a core over `seconds` from now.
double CoreShare(pid_t pid, double seconds) {
  const double before = CpuSeconds(pid);
  const auto from = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - from).count();
  return (CpuSeconds(pid) - before) / wall;
}

}  // namespace

int main() {
  JackServer server;
  server.SetAudioPorts(2);
  server.SetSynchronous(false);
  std::string error;
  if (!server.Start(error, 1024)) {
    std::fprintf(stderr, "play_cpu_bench: %s\n", error.c_str());
    return 1;
  }
  TempDir dir;
  const std::string voice = dir.File("sine.fzv");
  const double seconds = 10.0;
  if (!SaveDumpFile(voice, MakeVoiceDump(uint16_t(std::ceil(seconds * 36000 / 512)), 440.0, 36000)))
    return 1;
  JackRecorder recorder(2, seconds + 5);
  if (!recorder.Start("recorder", error)) {
    std::fprintf(stderr, "play_cpu_bench: %s\n", error.c_str());
    return 1;
  }

  // The measured stretch: the middle of the play, from a second after its "playing" line.
  const double window = seconds - 3.0;
  ChildProcess idle;
  if (!idle.Start({TAMBLO_IDLE_CLIENT}, dir.File("idle.stderr"), error) ||
      !idle.WaitForLine("idle client ready", 10000))
    return 1;
  const double idleShare = CoreShare(idle.Pid(), window);
  idle.Stop();

  ChildProcess tamblo;
  if (!tamblo.Start({TAMBLO_PROGRAM, "play", voice, "--audio-out", "recorder"},
                    dir.File("tamblo.stderr"), error) ||
      !tamblo.WaitForLine("playing on", 20000)) {
    std::fprintf(stderr, "play_cpu_bench: tamblo play did not start\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double playShare = CoreShare(tamblo.Pid(), window);
  while (tamblo.Running())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int status = tamblo.Stop();

  std::printf("tamblo play, 36000 Hz voice to 48000 Hz over JACK (1024-frame period):\n");
  std::printf("  playing:           %5.2f%% of a core (over %.0f s)\n", 100 * playShare, window);
  std::printf("  idle JACK client:  %5.2f%% of a core\n", 100 * idleShare);
  std::printf("  beyond the idle client: %5.2f%% of a core (goal: at most 2%%)\n",
              100 * (playShare - idleShare));
  std::printf("  exit status %d, xruns seen by the recorder: %d\n", status, recorder.Xruns());
  return status == 0 ? 0 : 1;
}
