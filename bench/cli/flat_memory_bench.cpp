// Memory that stays flat whatever a voice's length, and the Windows build against the Linux one,
// measured in one run and printed as ratios beside what each is held to:
//   - peak resident memory for a 15-minute voice over that for a 1-minute one: the Qt GUI
//     showing the file, the Win32 GUI showing it under wine, info --picture, convert --resample
//     to .fzv, a Get from the built-in simulated sampler sending the file (--sim-dump), a Send of
//     the voice (and of a voice made with --resample) to it;
//   - processor time of 40 repaints of the Qt view, the 15-minute voice over a small one;
//   - under wine: convert --resample's processor time over the Linux build's, and a convert of a
//     10-minute file, less wine's start-up of a trivial program, over the Linux build's;
//   - tamblo devices with no MIDI server over soxi; the peak memory of tamblo --version and of
//     tamblo info FILE.fzv over soxi's.
//
//   cli_flat_memory_bench [FOLDER]
// TAMBLO_BENCH_BIN (a folder with tamblo and tamblo-gui), TAMBLO_BENCH_REPAINT (the repaint
// benchmark) and TAMBLO_BENCH_WINDOWS (a folder with tamblo.exe and tamblo-gui.exe) measure other
// builds; the Win32 GUI needs a display, wine a wineserver started beforehand for WINEPREFIX.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/child_run.h"
#include "transfer/le_bytes.h"

namespace {

namespace fs = std::filesystem;

struct Measured {
  double wall = 0;
  double cpu = 0;
  long peakKb = 0;
  int status = 0;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

Measured Reap(pid_t pid, std::chrono::steady_clock::time_point start) {
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Measured m;
  m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  m.peakKb = usage.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return m;
}

// Runs a command to its end; exits the benchmark when it fails.
Measured Run(const std::vector<std::string>& args, bool mayFail = false) {
  const auto start = std::chrono::steady_clock::now();
  const Measured m = Reap(Spawn(args), start);
  if (m.status != 0 && !mayFail) {
    std::string line;
    for (const auto& a : args)
      line += a + " ";
    std::fprintf(stderr, "failed (%d): %s\n", m.status, line.c_str());
    std::exit(1);
  }
  return m;
}

// The highest peak of a few runs of a command that writes `output` anew each time.
Measured PeakOf(const std::vector<std::string>& args, const std::string& output, int runs = 2) {
  Measured best;
  best.wall = 1e9;
  for (int i = 0; i < runs; ++i) {
    if (!output.empty())
      fs::remove(output);
    const Measured m = Run(args);
    best.peakKb = std::max(best.peakKb, m.peakKb);
    best.wall = std::min(best.wall, m.wall);
    best.cpu = m.cpu;
  }
  return best;
}

long ProcPeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return 0;
}

// A window program that shows a file and stays: its peak once it has settled (its peak has not
// moved for two seconds), then it is ended.
long PeakWhileShowing(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  long peak = 0;
  int still = 0;
  for (int tick = 0; tick < 1200 && still < 20; ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long now = ProcPeakKb(pid);
    still = now == peak && now > 0 && tick > 20 ? still + 1 : 0;
    peak = std::max(peak, now);
  }
  kill(pid, SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return peak;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A 16-bit PCM WAV file: a slow sweep with a little noise in it, written a piece at a time.
void WriteWav(const std::string& path, uint32_t rate, uint16_t channels, uint64_t frames) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  StoreU32(h + 4, dataBytes + 36);
  StoreU32(h + 16, 16);
  StoreU16(h + 20, 1);
  StoreU16(h + 22, channels);
  StoreU32(h + 24, rate);
  StoreU32(h + 28, rate * channels * 2);
  StoreU16(h + 32, static_cast<uint16_t>(channels * 2));
  StoreU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  StoreU32(h + 40, dataBytes);
  std::fwrite(h, 1, sizeof h, f);
  std::vector<uint8_t> piece;
  uint32_t noise = 12345;
  double phase = 0;
  for (uint64_t i = 0; i < frames; ++i) {
    phase +=
        2 * M_PI * (200.0 + 800.0 * std::fmod(static_cast<double>(i) / rate / 7.0, 1.0)) / rate;
    noise = noise * 1664525u + 1013904223u;
    const double envelope = 0.3 + 0.6 * std::fabs(std::sin(static_cast<double>(i) / rate / 3.0));
    const auto v = static_cast<int16_t>(20000.0 * envelope * std::sin(phase) +
                                        static_cast<double>(noise >> 24) - 128.0);
    for (uint16_t c = 0; c < channels; ++c) {
      piece.push_back(static_cast<uint8_t>(v));
      piece.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    if (piece.size() >= (1u << 16)) {
      std::fwrite(piece.data(), 1, piece.size(), f);
      piece.clear();
    }
  }
  std::fwrite(piece.data(), 1, piece.size(), f);
  std::fclose(f);
}

std::string Env(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

void Row(const char* what, double small, double large, const char* unit, double goal,
         const char* goalText) {
  const double ratio = small > 0 ? large / small : 0;
  std::printf("  %-52s %9.1f %s  %9.1f %s  ratio %.2f (goal: at most %.2f%s) %s\n", what, small,
              unit, large, unit, ratio, goal, goalText, ratio <= goal ? "met" : "NOT MET");
}

std::string WinePath(const std::string& path) {
  return "Z:" + path;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = BenchFolder(argc, argv);
  if (dir.empty())
    return 1;
  fs::create_directories(dir);
  const std::string bin = Env("TAMBLO_BENCH_BIN", fs::path(TAMBLO_CLI_PATH).parent_path());
  const std::string tamblo = bin + "/tamblo";
  const std::string gui = bin + "/tamblo-gui";
  // The programs as the installer ships them, stripped: wine reads a program's debugging sections
  // into memory when it starts it.
  const std::string windows = Env("TAMBLO_BENCH_WINDOWS", TAMBLO_WINDOWS_BUILD);
  const std::string repaintBench = Env("TAMBLO_BENCH_REPAINT", TAMBLO_REPAINT_BENCH);
  const std::string wine = Env("TAMBLO_BENCH_WINE", "/usr/lib/wine/wine64");
  // Wine's start-up alone: a Windows program that does nothing (bench/windows), else wine's own
  // hostname.
  const std::string nothing = TAMBLO_WINDOWS_BUILD "/tamblo/bench/windows/nothing.exe";
  const std::vector<std::string> trivialRun = fs::exists(nothing)
                                                  ? std::vector<std::string>{wine, nothing}
                                                  : std::vector<std::string>{wine, "hostname"};
  // Every run with a profile of its own and a JACK server name nobody runs.
  const std::string config = (dir / "config").string();
  fs::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("JACK_DEFAULT_SERVER", ("tamblo-bench-none-" + std::to_string(getpid())).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  const auto file = [&dir](const char* name) { return (dir / name).string(); };
  std::fprintf(stderr, "making the files in %s\n", dir.c_str());
  // Voices at 36000 Hz, the sampler's own rate, so that a WAV file is its voice as it is.
  constexpr uint32_t kRate = 36000;
  WriteWav(file("v1.wav"), kRate, 1, 60ull * kRate);
  WriteWav(file("v10.wav"), kRate, 1, 600ull * kRate);
  WriteWav(file("v15.wav"), kRate, 1, 900ull * kRate);
  WriteWav(file("a1.wav"), 44100, 2, 60ull * 44100);
  WriteWav(file("a5.wav"), 44100, 2, 300ull * 44100);
  WriteWav(file("a15.wav"), 44100, 2, 900ull * 44100);
  for (const char* n : {"1", "15"})
    PeakOf({tamblo, "convert", "--yes", "--force", file((std::string("v") + n + ".wav").c_str()),
            file((std::string("v") + n + ".fzv").c_str())},
           "", 1);
  PeakOf({tamblo, "--simulator", "--yes", "--force", "get", file("small.fzv")}, "", 1);
  std::string soxiWav = file("small.wav");
  PeakOf({tamblo, "convert", "--yes", "--force", file("small.fzv"), soxiWav}, "", 1);

  std::printf("Peak resident memory, a 1-minute voice against a 15-minute one (KiB)\n");
  const long gui1 = PeakWhileShowing({gui, file("v1.fzv")});
  const long gui15 = PeakWhileShowing({gui, file("v15.fzv")});
  Row("Qt GUI showing the file", gui1, gui15, "KiB", 1.25, "");
  const bool display = std::getenv("DISPLAY") != nullptr;
  const bool haveWindows = fs::exists(windows + "/tamblo.exe");
  if (haveWindows && display) {
    const long w1 = PeakWhileShowing({wine, windows + "/tamblo-gui.exe", WinePath(file("v1.fzv"))});
    const long w15 =
        PeakWhileShowing({wine, windows + "/tamblo-gui.exe", WinePath(file("v15.fzv"))});
    Row("Win32 GUI showing the file, under wine", w1, w15, "KiB", 1.25, "");
  } else {
    std::printf("  Win32 GUI under wine: not measured (%s)\n",
                haveWindows ? "no display: run under xvfb-run -a" : "no Windows build");
  }
  const auto pair = [&](const char* what, std::vector<std::string> a, std::vector<std::string> b,
                        const std::string& outA, const std::string& outB) {
    const Measured m1 = PeakOf(a, outA);
    const Measured m15 = PeakOf(b, outB);
    Row(what, m1.peakKb, m15.peakKb, "KiB", 1.25, "");
  };
  pair("info --picture", {tamblo, "info", file("v1.fzv"), "--picture", file("p1.png")},
       {tamblo, "info", file("v15.fzv"), "--picture", file("p15.png")}, file("p1.png"),
       file("p15.png"));
  pair("convert --resample to .fzv",
       {tamblo, "convert", "--yes", "--resample", file("a1.wav"), file("r1.fzv")},
       {tamblo, "convert", "--yes", "--resample", file("a15.wav"), file("r15.fzv")}, file("r1.fzv"),
       file("r15.fzv"));
  pair("Get with --sim-dump FILE",
       {tamblo, "--simulator", "--yes", "--sim-dump", file("v1.fzv"), "get", file("g1.fzv")},
       {tamblo, "--simulator", "--yes", "--sim-dump", file("v15.fzv"), "get", file("g15.fzv")},
       file("g1.fzv"), file("g15.fzv"));
  pair("Send of the voice to the simulated sampler",
       {tamblo, "--simulator", "--yes", "send", file("v1.fzv")},
       {tamblo, "--simulator", "--yes", "send", file("v15.fzv")}, "", "");
  pair("Send --resample of an audio file to it",
       {tamblo, "--simulator", "--yes", "send", "--resample", file("a1.wav")},
       {tamblo, "--simulator", "--yes", "send", "--resample", file("a15.wav")}, "", "");

  std::printf("Processor time of 40 repaints of the Qt view (ms)\n");
  const auto repaintCpu = [&](const std::string& path) {
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
      const std::string command = "'" + repaintBench + "' '" + path + "' 40";
      std::FILE* p = popen(command.c_str(), "r");
      double seconds = 0;
      if (!p || std::fscanf(p, "%lf", &seconds) != 1) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
      }
      pclose(p);
      runs.push_back(seconds * 1e3);
    }
    return Median(runs);
  };
  const double paintSmall = repaintCpu(file("small.fzv"));
  const double paint1 = repaintCpu(file("v1.fzv"));
  const double paint15 = repaintCpu(file("v15.fzv"));
  Row("small voice (9 blocks) against the 15-minute one", paintSmall, paint15, "ms", 1.5, "");
  Row("1-minute voice against the 15-minute one", paint1, paint15, "ms", 1.5, "");

  if (haveWindows) {
    // Each round runs the Linux build, the Windows build and a trivial Windows program side by
    // side, and its own ratio: wine's start-up moves with the machine's load from one moment to
    // the next, so a median taken over the rounds apart would subtract another moment's.
    constexpr int kRounds = 9;
    std::printf("The Windows build under wine against the Linux build (medians of %d rounds)\n",
                kRounds);
    std::vector<double> linuxCpu, wineCpu, linuxWall, wineWall, wineStart, cpuRatio, cpuLessRatio,
        wallLessRatio;
    for (int i = 0; i < kRounds; ++i) {
      fs::remove(file("rl.fzv"));
      fs::remove(file("rw.fzv"));
      fs::remove(file("cl.fzv"));
      fs::remove(file("cw.fzv"));
      const Measured trivial = Run(trivialRun);
      const double lc =
          Run({tamblo, "convert", "--yes", "--resample", file("a5.wav"), file("rl.fzv")}).cpu;
      const double wc = Run({wine, windows + "/tamblo.exe", "convert", "--yes", "--resample",
                             WinePath(file("a5.wav")), WinePath(file("rw.fzv"))})
                            .cpu;
      const double lw = Run({tamblo, "convert", "--yes", file("v10.wav"), file("cl.fzv")}).wall;
      const double ww = Run({wine, windows + "/tamblo.exe", "convert", "--yes",
                             WinePath(file("v10.wav")), WinePath(file("cw.fzv"))})
                            .wall;
      const Measured trivialAfter = Run(trivialRun);
      const double startWall = (trivial.wall + trivialAfter.wall) / 2;
      const double startCpu = (trivial.cpu + trivialAfter.cpu) / 2;
      linuxCpu.push_back(lc);
      wineCpu.push_back(wc);
      linuxWall.push_back(lw);
      wineWall.push_back(ww);
      wineStart.push_back(startWall);
      cpuRatio.push_back(wc / lc);
      cpuLessRatio.push_back((wc - startCpu) / lc);
      wallLessRatio.push_back((ww - startWall) / lw);
    }
    const auto ratioRow = [](const char* what, double onLinux, double underWine, double ratio,
                             double goal) {
      std::printf("  %-52s Linux %7.1f ms  wine %7.1f ms  ratio %.2f (goal: at most %.2f) %s\n",
                  what, onLinux, underWine, ratio, goal, ratio <= goal ? "met" : "NOT MET");
    };
    ratioRow("convert --resample of 5 min 44.1 kHz stereo, CPU", Median(linuxCpu) * 1e3,
             Median(wineCpu) * 1e3, Median(cpuRatio), 1.3);
    ratioRow("  the same, wine's start-up CPU taken off", Median(linuxCpu) * 1e3,
             Median(wineCpu) * 1e3, Median(cpuLessRatio), 1.3);
    std::printf("  wine start-up of a trivial program (%s): %.1f ms\n", trivialRun.back().c_str(),
                Median(wineStart) * 1e3);
    ratioRow("convert of a 10-minute WAV file, wall less start-up", Median(linuxWall) * 1e3,
             Median(wineWall) * 1e3, Median(wallLessRatio), 1.2);
  }

  std::printf("The command line against soxi (medians of 21 pairs)\n");
  std::vector<double> devicesRatio, devicesMs, soxiMs;
  long versionPeak = 0, infoPeak = 0, soxiPeak = 0;
  Run({tamblo, "devices"});
  Run({"soxi", soxiWav});
  for (int i = 0; i < 21; ++i) {
    const Measured d = Run({tamblo, "devices"});
    const Measured s = Run({"soxi", soxiWav});
    devicesRatio.push_back(d.wall / s.wall);
    devicesMs.push_back(d.wall * 1e3);
    soxiMs.push_back(s.wall * 1e3);
    soxiPeak = std::max(soxiPeak, s.peakKb);
    versionPeak = std::max(versionPeak, Run({tamblo, "--version"}).peakKb);
    infoPeak = std::max(infoPeak, Run({tamblo, "info", file("small.fzv")}).peakKb);
  }
  std::printf("  %-52s %9.1f ms  soxi %.1f ms  ratio %.2f (goal: at most 2.00) %s\n",
              "tamblo devices, no MIDI server", Median(devicesMs), Median(soxiMs),
              Median(devicesRatio), Median(devicesRatio) <= 2.0 ? "met" : "NOT MET");
  const auto rss = [&](const char* what, long peak) {
    const double ratio = static_cast<double>(peak) / static_cast<double>(soxiPeak);
    std::printf("  %-52s %9ld KiB  soxi %ld KiB  ratio %.2f (goal: at most 1.30) %s\n", what, peak,
                soxiPeak, ratio, ratio <= 1.3 ? "met" : "NOT MET");
  };
  rss("tamblo --version, peak", versionPeak);
  rss("tamblo info small.fzv, peak", infoPeak);
  if (argc <= 1)
    fs::remove_all(dir);
  return 0;
}
