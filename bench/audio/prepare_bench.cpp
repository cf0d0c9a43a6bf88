// Measures `tamblo convert --resample IN OUT.wav` against `sox IN -r 36000 -c 1 -b 16 OUT.wav`
// (sox's own high-quality resampler) on the same 48 kHz stereo 24-bit input, and prints ratios
// measured in this one run: time, SNR of a 1 kHz sine, rejection of a tone above the new Nyquist
// frequency, passband flatness up to 0.9 x the new Nyquist frequency, and peak memory for a
// 60 s and a 240 s input.
//
//   audio_prepare_bench [FOLDER]   (a temporary folder under /tmp by default)
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/child_run.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kInRate = 48000;
constexpr int kOutRate = 36000;
constexpr bool kQuiet = true;  // the children's error output is not shown either

// A 48 kHz stereo 24-bit WAV file of `seconds`, both channels the same signal, written in pieces.
void WriteInput(const std::string& path, int seconds, const std::function<double(double)>& signal) {
  SF_INFO info{};
  info.samplerate = kInRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
    std::exit(1);
  }
  std::vector<double> piece(2 * kInRate);
  for (int s = 0; s < seconds; ++s) {
    for (int i = 0; i < kInRate; ++i)
      piece[2 * i] = piece[2 * i + 1] = signal(s + static_cast<double>(i) / kInRate);
    sf_writef_double(file, piece.data(), kInRate);
  }
  sf_close(file);
}

std::vector<double> ReadMono(const std::string& path, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file || info.channels != 1) {
    std::fprintf(stderr, "%s: not a mono file\n", path.c_str());
    std::exit(1);
  }
  rate = info.samplerate;
  std::vector<double> samples(static_cast<size_t>(info.frames));
  sf_readf_double(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

// The amplitude and phase of `frequency` over whole seconds [from, to) of the signal: whole
// cycles of every whole-hertz tone, so that tones do not leak into each other.
std::complex<double> Component(const std::vector<double>& x, int rate, double frequency,
                               int fromSecond, int toSecond) {
  std::complex<double> sum = 0;
  const size_t from = static_cast<size_t>(fromSecond) * rate;
  const size_t to = std::min(x.size(), static_cast<size_t>(toSecond) * rate);
  for (size_t n = from; n < to; ++n)
    sum += x[n] * std::polar(1.0, -2 * kPi * frequency * static_cast<double>(n) / rate);
  return sum * (2.0 / static_cast<double>(to - from));
}

double Db(double ratio) {
  return 20 * std::log10(ratio);
}

// The signal power of the sine over what is left when it is taken away, in dB.
double SineSnr(const std::vector<double>& x, int rate, double frequency, int from, int to) {
  const std::complex<double> c = Component(x, rate, frequency, from, to);
  double mean = 0;
  const size_t a = static_cast<size_t>(from) * rate, b = static_cast<size_t>(to) * rate;
  for (size_t n = a; n < b; ++n)
    mean += x[n];
  mean /= static_cast<double>(b - a);
  double noise = 0;
  for (size_t n = a; n < b; ++n) {
    const double fit =
        mean +
        std::abs(c) * std::cos(2 * kPi * frequency * static_cast<double>(n) / rate + std::arg(c));
    noise += (x[n] - fit) * (x[n] - fit);
  }
  noise /= static_cast<double>(b - a);
  const double signal = std::norm(c) / 2;
  return 10 * std::log10(signal / noise);
}

struct Quality {
  RunResult run;
  double snrDb = 0;
  double rejectionDb = 0;
  double flatnessDb = 0;  // the widest deviation from the 1 kHz gain, up to 0.9 x Nyquist
};

constexpr double kSineAmplitude = 0.891;  // -1 dBFS
constexpr double kHighTone = 20000;       // above the new Nyquist frequency of 18000 Hz
constexpr double kToneAmplitude = 0.03;
const std::vector<double> kPassbandTones = {100,   1000,  2000,  4000,  6000,  8000,
                                            10000, 12000, 14000, 15000, 16000, 16200};

// The outputs of one preparation program for the three inputs, and its runs on the sine.
struct Outputs {
  std::string sine, high, tones;
  RunResult run;
};

// Runs `prepare` (IN and OUT stand for the files) on each input. Nothing large is held while
// the children run: a child's peak memory would count the pages it shares with this process.
Outputs RunAll(const std::vector<std::string>& prepare, const std::filesystem::path& dir,
               const char* tag) {
  Outputs o;
  const auto run = [&](const char* input, std::string& out, int runs) {
    out = (dir / (std::string(tag) + "-" + input)).string();
    std::vector<std::string> args = prepare;
    for (auto& a : args) {
      if (a == "IN")
        a = (dir / input).string();
      else if (a == "OUT")
        a = out;
    }
    return Best(args, out, runs, kQuiet);
  };
  o.run = run("sine.wav", o.sine, 3);
  run("high.wav", o.high, 1);
  run("tones.wav", o.tones, 1);
  return o;
}

Quality Analyse(const Outputs& o) {
  Quality q;
  q.run = o.run;
  int rate = 0;
  const std::vector<double> sineOut = ReadMono(o.sine, rate);
  q.snrDb = SineSnr(sineOut, rate, 1000, 1, 59);

  const std::vector<double> highOut = ReadMono(o.high, rate);
  // What is left of the tone is its alias, folded back below the new Nyquist frequency.
  const double alias = rate - kHighTone;
  q.rejectionDb = Db(kSineAmplitude / std::abs(Component(highOut, rate, alias, 1, 59)));

  const std::vector<double> tonesOut = ReadMono(o.tones, rate);
  const double reference = std::abs(Component(tonesOut, rate, 1000, 1, 9));
  for (const double f : kPassbandTones) {
    const double gain = std::abs(Component(tonesOut, rate, f, 1, 9)) / reference;
    q.flatnessDb = std::max(q.flatnessDb, std::fabs(Db(gain)));
  }
  return q;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tamblo = TAMBLO_CLI_PATH;
  const std::filesystem::path dir = BenchFolder(argc, argv);
  if (dir.empty())
    return 1;
  const std::string sine = (dir / "sine.wav").string();
  WriteInput(sine, 60, [](double t) { return kSineAmplitude * std::sin(2 * kPi * 1000 * t); });
  // As long as the sine: the rejection is read in one narrow band, whose share of the dither's
  // noise falls with the length.
  WriteInput((dir / "high.wav").string(), 60,
             [](double t) { return kSineAmplitude * std::sin(2 * kPi * kHighTone * t); });
  WriteInput((dir / "tones.wav").string(), 10, [](double t) {
    double v = 0;
    for (const double f : kPassbandTones)
      v += kToneAmplitude * std::sin(2 * kPi * f * t + f);
    return v;
  });

  const std::vector<std::string> soxArgs = {"sox", "IN", "-r", std::to_string(kOutRate), "-c", "1",
                                            "-b",  "16", "OUT"};
  const std::vector<std::string> tambloArgs = {tamblo, "convert", "--resample", "IN", "OUT"};
  // Peak memory against the input's length: the same preparation of four times as much.
  const std::string longer = (dir / "long.wav").string();
  WriteInput(longer, 240, [](double t) { return kSineAmplitude * std::sin(2 * kPi * 1000 * t); });

  const Outputs soxOut = RunAll(soxArgs, dir, "sox");
  const Outputs tambloOut = RunAll(tambloArgs, dir, "tamblo");
  const std::string out = (dir / "long-out.wav").string();
  const RunResult tambloLong = Best({tamblo, "convert", "--resample", longer, out}, out, 1, kQuiet);
  const RunResult soxLong =
      Best({"sox", longer, "-r", "36000", "-c", "1", "-b", "16", out}, out, 1, kQuiet);
  const RunResult tambloStart = Best({tamblo, "--version"}, out, 1, kQuiet);
  const Quality sox = Analyse(soxOut);
  const Quality ours = Analyse(tambloOut);
  // Where a narrow-band reading stops telling anything: the dither's noise (known from the sine's
  // SNR) in one band of the 58 s read, as a level below the tone.
  const double noisePower = kSineAmplitude * kSineAmplitude / 2 / std::pow(10.0, ours.snrDb / 10);
  const double floorDb = Db(kSineAmplitude / (2 * std::sqrt(noisePower / (58.0 * kOutRate))));
  if (argc <= 1)
    std::filesystem::remove_all(dir);

  std::printf(
      "tamblo convert --resample against sox -r 36000 -c 1 -b 16, 60 s of 48 kHz stereo "
      "24-bit\n");
  std::printf("  time (best of 3): sox %.3f s, tamblo %.3f s: tamblo / sox = %.2f (goal <= 1.0)\n",
              sox.run.seconds, ours.run.seconds, ours.run.seconds / sox.run.seconds);
  std::printf(
      "  SNR of a 1 kHz sine at -1 dBFS: sox %.1f dB, tamblo %.1f dB (goal >= 90 and "
      ">= sox): difference %+.1f dB\n",
      sox.snrDb, ours.snrDb, ours.snrDb - sox.snrDb);
  std::printf(
      "  rejection of a 20 kHz tone (alias at 16 kHz): sox %.1f dB, tamblo %.1f dB (goal "
      ">= 90 and >= sox): difference %+.1f dB\n",
      sox.rejectionDb, ours.rejectionDb, ours.rejectionDb - sox.rejectionDb);
  std::printf(
      "    (both below the 16-bit dither's noise in that band, about %.0f dB down: the "
      "alias is not seen, and the figures spread by several dB from run to run)\n",
      floorDb);
  std::printf(
      "  passband, 100 Hz to 16.2 kHz, widest deviation from 1 kHz: sox %.5f dB, tamblo "
      "%.5f dB (goal <= 0.1)\n",
      sox.flatnessDb, ours.flatnessDb);
  std::printf("peak memory (goal: not growing with the input's length)\n");
  std::printf("  tamblo %ld KiB for 60 s, %ld KiB for 240 s: ratio %.2f\n", ours.run.maxRssKb,
              tambloLong.maxRssKb,
              static_cast<double>(tambloLong.maxRssKb) / static_cast<double>(ours.run.maxRssKb));
  std::printf("  (tamblo --version alone: %ld KiB, the shared libraries of the GUI included)\n",
              tambloStart.maxRssKb);
  std::printf("  sox    %ld KiB for 60 s, %ld KiB for 240 s: ratio %.2f\n", sox.run.maxRssKb,
              soxLong.maxRssKb,
              static_cast<double>(soxLong.maxRssKb) / static_cast<double>(sox.run.maxRssKb));
  return 0;
}
