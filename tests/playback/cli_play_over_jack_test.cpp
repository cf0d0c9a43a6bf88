// tamblo play through a JACK server of the test's own (dummy driver, 48000 Hz, 1024-frame
// period) into a recording client: what arrives is the sound, at its pitch and length, without a
// gap, as close to sox's resampling of it as a good resampler gets; it starts promptly, drops no
// cycle with every core busy, and stops at once for Ctrl+C or a server that goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "sim/simulated_sampler.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/playback/jack_recorder.h"
#include "tests/playback/sound_measures.h"
#include "tests/support/temp_dir.h"
#include "transfer/le_bytes.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPeriod = 1024;
constexpr float kLevel = JackRecorder::kSoundLevel;

// A voice dump of a 440 Hz sine, and the same samples as a WAV file at the voice's rate for sox.
std::string WriteSineVoice(const TempDir& dir, int rate, double seconds) {
  const auto blocks = static_cast<uint16_t>(std::ceil(seconds * rate / 512));
  const SimDump dump = MakeVoiceDump(blocks, 440.0, static_cast<uint32_t>(rate));
  const std::string name = "sine" + std::to_string(rate);
  EXPECT_TRUE(SaveDumpFile(dir.File(name + ".fzv"), dump));
  const std::string wav = dir.File(name + ".wav");
  EXPECT_TRUE(WriteAudio(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, int64_t(blocks) * 512,
                         [&dump](int64_t n, int) {
                           const uint8_t* at = dump.blocks[1 + size_t(n) / 512].bytes.data() +
                                               2 * (size_t(n) % 512);
                           return static_cast<int16_t>(LoadU16(at)) / 32768.0;
                         }));
  return name;
}

class CliPlayOverJack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The system's playback ports are there, as on a computer with a sound card. A server in
    // its default mode drops the cycle of a client that runs late, which the busy machine's
    // test is there to see.
    m_server.SetAudioPorts(2);
    m_server.SetSynchronous(false);
    ASSERT_TRUE(m_server.Start(error, kPeriod)) << error;
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
  }

  // Starts tamblo play FILE into the recording client and waits for its "playing" line.
  void StartPlay(const std::string& file, JackRecorder& recorder) {
    std::string error;
    ASSERT_TRUE(recorder.Start("recorder", error)) << error;
    ASSERT_TRUE(m_tamblo.Start({TAMBLO_PROGRAM, "play", file, "--audio-out", "recorder"},
                               m_dir.File("tamblo.stderr"), error))
        << error;
    std::string line;
    ASSERT_TRUE(m_tamblo.WaitForLine("playing on", 20000, &line)) << Stderr();
    m_playingAt = Clock::now();
    EXPECT_NE(line.find("recorder at 48000 Hz"), std::string::npos) << line;
  }

  // The exit status once the program ends by itself, or -1 after `timeoutMs`.
  int WaitForExit(int timeoutMs, Clock::duration* took = nullptr) {
    const auto from = Clock::now();
    while (m_tamblo.Running() && Clock::now() < from + std::chrono::milliseconds(timeoutMs))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (took)
      *took = Clock::now() - from;
    return m_tamblo.Running() ? -1 : m_tamblo.Stop();
  }

  std::string Stderr() const { return Text(ReadWholeFile(m_dir.File("tamblo.stderr"))); }
  static std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }

  JackServer m_server;
  TempDir m_dir, m_config;
  ChildProcess m_tamblo;
  Clock::time_point m_playingAt;
};

// What arrived on one channel against sox's resampling of the same sound.
void ExpectSameSound(const std::vector<float>& got, const std::vector<float>& reference,
                     double frequency, double seconds, int rate) {
  size_t first, last;
  ASSERT_TRUE(SoundSpan(got, kLevel, first, last)) << "nothing arrived";
  const double pitch = SineFrequency(got, first, last, rate);
  const double length = double(last - first + 1) / rate;
  const size_t silence = LongestSilence(got, first, last);
  const double snr = SnrAgainst(got, reference, 64);
  std::printf(
      "  %.3f Hz for %.1f Hz, %.4f s for %.4f s, longest silence %zu samples, SNR %.1f dB\n", pitch,
      frequency, length, seconds, silence, snr);
  EXPECT_NEAR(pitch, frequency, frequency * 0.002);
  EXPECT_NEAR(length, seconds, seconds * 0.01);
  EXPECT_LE(silence, size_t(rate / 1000)) << "a gap in the sound";
  EXPECT_GE(snr, 60.0);
}

TEST_F(CliPlayOverJack, PlaysEachVoiceRateAndAStereoFileAsSoxResamplesThem) {
  struct Case {
    int rate;  // of the voice; 0 for the stereo FLAC file
    double seconds;
  };
  for (const Case c : {Case{36000, 1.5}, Case{18000, 1.5}, Case{9000, 1.5}, Case{0, 1.5}}) {
    const std::string what = c.rate ? std::to_string(c.rate) + " Hz voice" : "44.1 kHz stereo FLAC";
    SCOPED_TRACE(what);
    std::printf("%s:\n", what.c_str());
    std::string error, played, reference = m_dir.File("reference.wav");
    double seconds = c.seconds;
    std::vector<double> frequencies = {440.0};
    if (c.rate) {
      const std::string name = WriteSineVoice(m_dir, c.rate, c.seconds);
      played = m_dir.File(name + ".fzv");
      seconds = std::ceil(c.seconds * c.rate / 512) * 512 / c.rate;
      ASSERT_TRUE(RunSox(
          m_dir.File(name + ".wav") + " -b 32 -e floating-point " + reference + " rate -h 48000",
          error))
          << error;
    } else {
      // Left and right at different pitches, so that channels swapped show.
      played = m_dir.File("stereo.flac");
      frequencies = {440.0, 660.0};
      ASSERT_TRUE(WriteAudio(played, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2,
                             int64_t(seconds * 44100), [](int64_t n, int channel) {
                               const double f = channel == 0 ? 440.0 : 660.0;
                               return 0.5 * std::sin(2 * std::numbers::pi * f * n / 44100.0);
                             }));
      ASSERT_TRUE(
          RunSox(played + " -b 32 -e floating-point " + reference + " rate -h 48000", error))
          << error;
    }
    JackRecorder recorder(2, seconds + 10);
    ASSERT_NO_FATAL_FAILURE(StartPlay(played, recorder));
    EXPECT_EQ(WaitForExit(int(seconds * 1000) + 10000), 0) << Stderr();
    recorder.Close();

    const auto got = recorder.Channels();
    const auto expected = ReadChannels(reference);
    ASSERT_FALSE(expected.empty());
    for (size_t channel = 0; channel < 2; ++channel) {
      SCOPED_TRACE("channel " + std::to_string(channel + 1));
      // A voice is mono: it plays on both channels alike.
      const std::vector<float>& ref = expected[std::min(channel, expected.size() - 1)];
      ExpectSameSound(got[channel], ref, frequencies[std::min(channel, frequencies.size() - 1)],
                      seconds, recorder.Rate());
    }
    EXPECT_EQ(Stderr(), "");
  }
}

TEST_F(CliPlayOverJack, StartsWithin50msAndDropsNoCycleWithEveryCoreBusy) {
  const std::string name = WriteSineVoice(m_dir, 36000, 3.0);
  // Every core kept busy by threads at the lowest priority, beside everything else the machine
  // runs.
  std::atomic<bool> busy{true};
  std::vector<std::thread> burners;
  for (unsigned k = 0; k < std::max(2u, std::thread::hardware_concurrency()); ++k)
    burners.emplace_back([&busy] {
      setpriority(PRIO_PROCESS, 0, 19);
      volatile double x = 1.0;
      while (busy.load(std::memory_order_relaxed))
        x = x * 1.0000001 + 1e-9;
    });
  JackRecorder recorder(2, 15);
  StartPlay(m_dir.File(name + ".fzv"), recorder);
  const int status = WaitForExit(15000);
  busy = false;
  for (std::thread& burner : burners)
    burner.join();
  EXPECT_EQ(status, 0) << Stderr();
  Clock::time_point heard;
  ASSERT_TRUE(recorder.FirstSound(heard));
  const auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(heard - m_playingAt);
  std::printf("first sample %lld ms after the \"playing\" line\n",
              static_cast<long long>(latency.count()));
  EXPECT_LT(latency.count(), 50);
  EXPECT_EQ(recorder.Xruns(), 0);
  recorder.Close();
  const auto got = recorder.Channels();
  size_t first, last;
  ASSERT_TRUE(SoundSpan(got[0], kLevel, first, last));
  EXPECT_LE(LongestSilence(got[0], first, last), size_t(recorder.Rate() / 1000));
}

TEST_F(CliPlayOverJack, CtrlCStopsItAtOnce) {
  const std::string name = WriteSineVoice(m_dir, 36000, 10.0);
  JackRecorder recorder(2, 15);
  StartPlay(m_dir.File(name + ".fzv"), recorder);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(m_tamblo.Pid(), SIGINT);
  Clock::duration took;
  EXPECT_EQ(WaitForExit(5000, &took), 130) << Stderr();
  EXPECT_LT(took, std::chrono::milliseconds(100));
}

TEST_F(CliPlayOverJack, AServerThatGoesAwayEndsItWithOneLine) {
  const std::string name = WriteSineVoice(m_dir, 36000, 10.0);
  JackRecorder recorder(2, 15);
  StartPlay(m_dir.File(name + ".fzv"), recorder);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  recorder.Close();
  m_server.Stop();
  Clock::duration took;
  EXPECT_EQ(WaitForExit(5000, &took), 1) << Stderr();
  EXPECT_LT(took, std::chrono::milliseconds(500));
  const std::string err = Stderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("went away"), std::string::npos) << err;
}

TEST_F(CliPlayOverJack, AShortFilePlaysWhatItHoldsAndAFileWithNoSoundIsRefused) {
  const std::string name = WriteSineVoice(m_dir, 36000, 1.0);
  const std::string path = m_dir.File(name + ".fzv");
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  bytes.resize(1024 + 35 * 1024);  // the parameter block and half the wave blocks
  WriteWholeFile(path, bytes);
  JackRecorder recorder(2, 10);
  StartPlay(path, recorder);
  EXPECT_EQ(WaitForExit(10000), 0) << Stderr();
  recorder.Close();
  const auto got = recorder.Channels();
  size_t first, last;
  ASSERT_TRUE(SoundSpan(got[0], kLevel, first, last));
  EXPECT_NEAR(double(last - first + 1) / recorder.Rate(), 35 * 512 / 36000.0, 0.01);
  EXPECT_EQ(Stderr(), "tamblo: \"" + path +
                          "\": the file ends after 0.50 s of its 1.01 s: played what it holds\n");

  // Refused before any device is opened, each with its reason.
  const std::string text = m_dir.File("notes.txt");
  WriteWholeFile(text, std::vector<uint8_t>{'n', 'o', 't', 'e', 's', '\n'});
  const std::string effect = m_dir.File("fx.fze");
  ASSERT_TRUE(SaveDumpFile(effect, MakeEffectDump()));
  struct Case {
    std::string path;
    std::string said;
  };
  for (const Case& c :
       {Case{text, "tamblo: \"" + text + "\" can't be read as audio: "},
        Case{effect, "tamblo: an effect dump holds settings, no sound to play\n"}}) {
    SCOPED_TRACE(c.path);
    ChildProcess refused;
    std::string error;
    ASSERT_TRUE(
        refused.Start({TAMBLO_PROGRAM, "play", c.path}, m_dir.File("refused.stderr"), error));
    while (refused.Running())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(refused.Stop(), 1);
    const std::string said = Text(ReadWholeFile(m_dir.File("refused.stderr")));
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
  }
}

TEST_F(CliPlayOverJack, ABankPlaysItsWaveBlocksAsOneStreamAndSaysSo) {
  SimDump bank = MakeBankDump();
  bank.blocks[0].bytes[177] = 1;  // the first voice at 18000 Hz
  const std::string path = m_dir.File("bank.fzb");
  ASSERT_TRUE(SaveDumpFile(path, bank));
  JackRecorder recorder(2, 5);
  StartPlay(path, recorder);
  EXPECT_EQ(WaitForExit(10000), 0) << Stderr();
  const std::vector<std::string>& lines = m_tamblo.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "bank.fzb: bank, 18000 Hz mono, 0.11 s");
  EXPECT_EQ(lines[1],
            "the bank's 4 wave blocks play as one stream at the first voice's rate, "
            "18000 Hz");
}

TEST_F(CliPlayOverJack, DevicesListsTheClientsThatCanBePlayedInto) {
  JackRecorder recorder(2, 1);
  std::string error;
  ASSERT_TRUE(recorder.Start("recorder", error)) << error;
  ASSERT_TRUE(
      m_tamblo.Start({TAMBLO_PROGRAM, "devices", "--audio"}, m_dir.File("tamblo.stderr"), error))
      << error;
  EXPECT_TRUE(m_tamblo.WaitForLine("audio output devices (JACK):", 10000)) << Stderr();
  EXPECT_EQ(WaitForExit(10000), 0) << Stderr();
  // Without a stored choice the system's playback ports are the ones played into.
  bool listed = false, system = false;
  for (const std::string& l : m_tamblo.Lines()) {
    listed = listed || l.find("  recorder  (2 channels, 48000 Hz)") == 5;
    system = system || (l.rfind("  * ", 0) == 0 && l.find("  system  (2 channels") == 5);
  }
  std::string lines;
  for (const std::string& l : m_tamblo.Lines())
    lines += l + "\n";
  EXPECT_TRUE(listed && system) << lines << Stderr();

  // A stored choice is what a play without --audio-out plays into.
  ChildProcess choose;
  ASSERT_TRUE(choose.Start({TAMBLO_PROGRAM, "devices", "--choose-audio", "record"},
                           m_dir.File("choose.stderr"), error));
  EXPECT_TRUE(choose.WaitForLine("  * ", 10000));
  EXPECT_NE(choose.Lines().back().find("recorder"), std::string::npos) << choose.Lines().back();
  while (choose.Running())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(choose.Stop(), 0);
  const std::string name = WriteSineVoice(m_dir, 36000, 0.5);
  ChildProcess play;
  ASSERT_TRUE(play.Start({TAMBLO_PROGRAM, "play", m_dir.File(name + ".fzv")},
                         m_dir.File("play.stderr"), error));
  std::string playing;
  EXPECT_TRUE(play.WaitForLine("playing on", 10000, &playing));
  EXPECT_EQ(playing, "playing on recorder at 48000 Hz");
  while (play.Running())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(play.Stop(), 0);
}

}  // namespace
