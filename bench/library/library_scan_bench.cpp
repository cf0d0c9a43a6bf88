// The library's scan and search, measured against the tools a user would compare them with, in
// one run: a collection of dump files made by the simulated sampler's dump makers (voices of 1
// to 40 wave blocks, banks, full dumps, effects, every one different), scanned by tamblo and
// hashed by sha256sum.
//   library_scan_bench [FOLDER]   (FOLDER is left behind; a temporary one is removed)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/child_run.h"
#include "sim/simulated_sampler.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kNameOffset = 178;

// File `i` of a collection: mostly voices, some banks, full dumps and effects.
SimDump MakeDump(size_t i) {
  SimDump dump;
  switch (i % 10) {
    case 7:
      dump = MakeBankDump();
      break;
    case 8:
      dump = MakeFullDump();
      break;
    case 9:
      dump = MakeEffectDump();
      break;
    default: {
      dump = MakeVoiceDump(static_cast<uint16_t>(1 + i % 40), 110.0 + double(i % 997));
      char name[13];
      std::snprintf(name, sizeof name, "VOICE %05zu", i);
      std::copy(name, name + 12, dump.blocks[0].bytes.begin() + kNameOffset);
      break;
    }
  }
  // No two files alike, whatever their kind.
  dump.blocks.back().bytes[100] = static_cast<uint8_t>(i);
  dump.blocks.back().bytes[101] = static_cast<uint8_t>(i >> 8);
  return dump;
}

const char* Extension(size_t i) {
  switch (i % 10) {
    case 7:
      return ".fzb";
    case 8:
      return ".fzf";
    case 9:
      return ".fze";
    default:
      return ".fzv";
  }
}

// `count` files in folders of 500, as disks of a collection would be.
uint64_t MakeCollection(const fs::path& root, size_t count) {
  uint64_t bytes = 0;
  for (size_t i = 0; i < count; ++i) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "disk%03zu", i / 500);
    fs::create_directories(root / folder);
    char name[32];
    std::snprintf(name, sizeof name, "dump%05zu%s", i, Extension(i));
    const fs::path path = root / folder / name;
    if (!SaveDumpFile(path.string(), MakeDump(i))) {
      std::fprintf(stderr, "could not write %s\n", path.c_str());
      std::exit(1);
    }
    bytes += fs::file_size(path);
  }
  return bytes;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Median wall time of `runs` runs.
double MedianTime(const std::vector<std::string>& args, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i)
    times.push_back(RunChild(args).seconds);
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = BenchFolder(argc, argv);
  if (folder.empty())
    return 1;
  const bool temporary = argc < 2;
  const fs::path big = folder / "collection-10000";
  const fs::path small = folder / "collection-1000";
  fs::remove_all(big);
  fs::remove_all(small);
  const uint64_t bigBytes = MakeCollection(big, 10000);
  MakeCollection(small, 1000);
  std::printf("collection: 10000 files, %.1f MB (and one of 1000 files)\n", bigBytes / 1e6);
  // Before any child is started: a child would print what is still buffered.
  std::fflush(stdout);

  const std::string tamblo = TAMBLO_CLI_PATH;
  const std::string bigDb = (folder / "big.sqlite").string();
  const std::string smallDb = (folder / "small.sqlite").string();
  // sha256sum over the same files, in one process, as a user would run it.
  const std::vector<std::string> sha256sum = {
      "sh", "-c", "cd '" + big.string() + "' && find . -type f -print0 | xargs -0 sha256sum"};
  RunChild(sha256sum);  // the files in the cache for every run that follows

  RunResult first{1e9, 0};
  double hashing = 1e9;
  for (int i = 0; i < 3; ++i) {
    hashing = std::min(hashing, RunChild(sha256sum).seconds);
    fs::remove(bigDb);
    const RunResult r = RunChild({tamblo, "library", "scan", big.string(), "--library", bigDb});
    first.seconds = std::min(first.seconds, r.seconds);
    first.maxRssKb = std::max(first.maxRssKb, r.maxRssKb);
  }
  double second = 1e9;
  for (int i = 0; i < 3; ++i)
    second = std::min(
        second, RunChild({tamblo, "library", "scan", big.string(), "--library", bigDb}).seconds);
  long smallRss = 0;
  for (int i = 0; i < 3; ++i) {
    fs::remove(smallDb);
    smallRss = std::max(
        smallRss,
        RunChild({tamblo, "library", "scan", small.string(), "--library", smallDb}).maxRssKb);
  }
  const double search =
      MedianTime({tamblo, "library", "search", "voice 0042", "--library", bigDb}, 21);
  const double version = MedianTime({tamblo, "--version"}, 21);

  std::printf("sha256sum over the files:        %8.3f s\n", hashing);
  std::printf("first scan:                      %8.3f s   ratio %.2f (goal <= 1.30)\n",
              first.seconds, first.seconds / hashing);
  std::printf("second scan, nothing changed:    %8.3f s   ratio %.3f of the first (goal <= 0.10)\n",
              second, second / first.seconds);
  std::printf("peak memory, 10000 files:        %8ld KB\n", first.maxRssKb);
  std::printf("peak memory, 1000 files:         %8ld KB   ratio %.2f (goal <= 1.20)\n", smallRss,
              double(first.maxRssKb) / double(smallRss));
  std::printf("search over 10000 entries:       %8.4f s (median of 21)\n", search);
  std::printf("tamblo --version:                %8.4f s   ratio %.2f (goal <= 3.00)\n", version,
              search / version);
  if (temporary)
    fs::remove_all(folder);
  return 0;
}
