// Measures `tamblo convert` of a large WAV file to a voice dump and back against copying the same
// file with cp, and the peak memory of the conversion for a small and a large file. Prints ratios
// measured in this one run.
//
//   files_convert_bench [FOLDER]   (a temporary folder under /tmp by default)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/child_run.h"
#include "transfer/le_bytes.h"

namespace {

// A 16-bit mono 44.1 kHz WAV file with `dataBytes` bytes of samples, written a piece at a time.
void WriteWav(const std::string& path, uint32_t dataBytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  StoreU32(h + 4, dataBytes + 36);
  StoreU32(h + 16, 16);
  StoreU16(h + 20, 1);
  StoreU16(h + 22, 1);
  StoreU32(h + 24, 44100);
  StoreU32(h + 28, 88200);
  StoreU16(h + 32, 2);
  StoreU16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  StoreU32(h + 40, dataBytes);
  std::fwrite(h, 1, sizeof h, f);
  std::vector<uint8_t> piece(64 * 1024);
  for (size_t i = 0; i < piece.size(); ++i)
    piece[i] = static_cast<uint8_t>(i * 7);
  for (uint32_t left = dataBytes; left > 0;) {
    const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(piece.size()));
    std::fwrite(piece.data(), 1, n, f);
    left -= n;
  }
  std::fclose(f);
}

struct SizeResult {
  double mb = 0;
  RunResult cp, toVoice, toWav;
  RunResult replacingVoice;  // onto an existing file, which is synced before it is replaced
};

SizeResult Measure(const std::string& tamblo, const std::filesystem::path& dir, uint32_t bytes) {
  const std::string wav = (dir / "in.wav").string(), copy = (dir / "copy.wav").string();
  const std::string voice = (dir / "voice.fzv").string(), back = (dir / "back.wav").string();
  WriteWav(wav, bytes);
  SizeResult r;
  r.mb = (bytes + 44) / 1e6;
  r.cp = Best({"cp", wav, copy}, copy);
  r.toVoice = Best({tamblo, "convert", "--yes", wav, voice}, voice);
  r.toWav = Best({tamblo, "convert", "--yes", voice, back}, back);
  r.replacingVoice = RunChild({tamblo, "convert", "--yes", "--force", wav, voice});
  for (const auto& p : {wav, copy, voice, back})
    std::filesystem::remove(p);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tamblo = TAMBLO_CLI_PATH;
  const std::filesystem::path dir = BenchFolder(argc, argv);
  if (dir.empty())
    return 1;
  // 60 MiB of samples: 61440 wave blocks, within the 65534 a voice can count.
  constexpr uint32_t kSmall = 1u << 20;
  constexpr uint32_t kLarge = 60u << 20;
  RunResult start{1e9, 0};
  for (int i = 0; i < 3; ++i)
    start.seconds = std::min(start.seconds, RunChild({tamblo, "--version"}).seconds);
  const SizeResult small = Measure(tamblo, dir, kSmall);
  const SizeResult large = Measure(tamblo, dir, kLarge);
  if (argc <= 1)
    std::filesystem::remove_all(dir);

  std::printf("tamblo convert against cp, best of 3 runs (goal: within 2x of cp)\n");
  std::printf("  starting tamblo at all (tamblo --version): %.3f s\n", start.seconds);
  for (const SizeResult* s : {&small, &large}) {
    std::printf(
        "  %6.1f MB  cp %.3f s (%.0f MB/s)  WAV->voice %.3f s (%.0f MB/s, %.2fx cp)  "
        "voice->WAV %.3f s (%.0f MB/s, %.2fx cp)\n",
        s->mb, s->cp.seconds, s->mb / s->cp.seconds, s->toVoice.seconds, s->mb / s->toVoice.seconds,
        s->toVoice.seconds / s->cp.seconds, s->toWav.seconds, s->mb / s->toWav.seconds,
        s->toWav.seconds / s->cp.seconds);
  }
  std::printf("  %6.1f MB  WAV->voice replacing an existing voice.fzv: %.3f s (%.2fx cp)\n",
              large.mb, large.replacingVoice.seconds,
              large.replacingVoice.seconds / large.cp.seconds);
  std::printf("peak memory of tamblo convert (goal: the same for 1 MB and 60 MB)\n");
  std::printf("  WAV->voice  %ld KiB for 1 MB, %ld KiB for 60 MB: ratio %.2f\n",
              small.toVoice.maxRssKb, large.toVoice.maxRssKb,
              static_cast<double>(large.toVoice.maxRssKb) / small.toVoice.maxRssKb);
  std::printf("  voice->WAV  %ld KiB for 1 MB, %ld KiB for 60 MB: ratio %.2f\n",
              small.toWav.maxRssKb, large.toWav.maxRssKb,
              static_cast<double>(large.toWav.maxRssKb) / small.toWav.maxRssKb);
  return 0;
}
