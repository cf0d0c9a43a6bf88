// How fast the command line starts and how little it holds: `tamblo info small.fzv` against
// `soxi small.wav` (the same voice as a WAV file), run in turn, pair by pair, so that a machine
// whose speed drifts moves both alike. Prints the median of the pairs' time ratios and tamblo's
// peak resident memory, with what the command line is held to: within 2.5x, under 10 MiB.
//   cli_startup_bench [FOLDER] [PAIRS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/child_run.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = BenchFolder(argc, argv);
  std::error_code madeError;
  if (!folder.empty())
    std::filesystem::create_directories(folder, madeError);
  const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 51;
  if (folder.empty()) {
    std::fprintf(stderr, "no folder to work in\n");
    return 1;
  }
  const std::string tamblo = TAMBLO_CLI_PATH;
  const std::string fzv = (folder / "small.fzv").string();
  const std::string wav = (folder / "small.wav").string();
  std::filesystem::remove(fzv);
  std::filesystem::remove(wav);
  // A voice of 9 blocks from the built-in simulated sampler, and the same voice as a WAV file.
  RunChild({tamblo, "--simulator", "--yes", "get", fzv}, true);
  RunChild({tamblo, "convert", fzv, wav}, true);

  const std::vector<std::string> info = {tamblo, "info", fzv};
  const std::vector<std::string> soxi = {"soxi", wav};
  // Once each first, so that both start from a warm page cache.
  RunChild(info);
  RunChild(soxi);
  std::vector<double> ratios;
  std::vector<double> infoSeconds;
  std::vector<double> soxiSeconds;
  std::vector<double> infoPeakKb;
  for (int i = 0; i < pairs; ++i) {
    const RunResult a = RunChild(info);
    const RunResult b = RunChild(soxi);
    ratios.push_back(a.seconds / b.seconds);
    infoSeconds.push_back(a.seconds);
    soxiSeconds.push_back(b.seconds);
    infoPeakKb.push_back(static_cast<double>(a.maxRssKb));
  }
  const double peakMiB = *std::max_element(infoPeakKb.begin(), infoPeakKb.end()) / 1024.0;
  std::printf("%d pairs, medians: tamblo info %.2f ms, soxi %.2f ms\n", pairs,
              Median(infoSeconds) * 1e3, Median(soxiSeconds) * 1e3);
  std::printf("start-up ratio, tamblo info small.fzv / soxi small.wav: %.2f (goal: under 2.50)\n",
              Median(ratios));
  std::printf("peak resident memory of tamblo info: %.1f MiB, median %.1f MiB (goal: under 10)\n",
              peakMiB, Median(infoPeakKb) / 1024.0);
  return 0;
}
