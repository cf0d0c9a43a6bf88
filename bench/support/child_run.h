// Running a program as a child of a benchmark: its wall time and its own peak resident memory,
// the best of a few runs, and a scratch folder for the files it writes.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
  double seconds = 0;
  long maxRssKb = 0;
};

// Runs argv as a child with its output thrown away (its error output too if `quietErrors`), and
// measures its wall time and its own peak resident memory. Exits if the child fails.
inline RunResult RunChild(const std::vector<std::string>& args, bool quietErrors = false) {
  std::vector<char*> argv;
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    if (quietErrors)
      std::freopen("/dev/null", "w", stderr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  RunResult r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.maxRssKb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "failed: %s\n", args[0].c_str());
    std::exit(1);
  }
  return r;
}

// The best time and the highest peak memory of a few runs, each writing a file that does not
// exist yet.
inline RunResult Best(const std::vector<std::string>& args, const std::string& output, int runs = 3,
                      bool quietErrors = false) {
  RunResult best{1e9, 0};
  for (int i = 0; i < runs; ++i) {
    std::filesystem::remove(output);
    const RunResult r = RunChild(args, quietErrors);
    best.seconds = std::min(best.seconds, r.seconds);
    best.maxRssKb = std::max(best.maxRssKb, r.maxRssKb);
  }
  return best;
}

// The folder given on the command line, or a new one under the temporary folder (empty if it
// cannot be made).
inline std::filesystem::path BenchFolder(int argc, char** argv) {
  if (argc > 1)
    return argv[1];
  std::string pattern = (std::filesystem::temp_directory_path() / "tamblo-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return {};
  return pattern;
}
