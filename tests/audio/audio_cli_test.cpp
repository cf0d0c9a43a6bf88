// tamblo send and convert with --resample, --channel and --normalize, the lines a WAV file sent
// as it is gets, and info on audio files: the program run as a user runs it, against the
// built-in simulated sampler.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/audio/audio_fixtures.h"
#include "tests/cli/run_tamblo.h"
#include "tests/support/temp_dir.h"

namespace {

using Args = std::vector<std::string>;

// Each test gets its own pair of temporary folders, one for audio and output files and one for
// configuration, so no test sees another's files or settings. A test makes its input with sox or
// from raw bytes under the full path File() gives, then runs the program with the bare name, which
// is looked up in the same work folder. Exit status, both output streams and the files left behind
// are then checked.
class AudioCli : public ::testing::Test {
 protected:
  TambloRun Run(const Args& args, const std::vector<std::string>& env = {}) {
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string(), env);
  }
  std::string File(const std::string& name) const { return m_work.File(name); }
  // Paths go into one argument string together with sox's own options. ASSERT_TRUE returns from
  // this helper only, so after a failed sox the calling test still runs on.
  void Sox(const std::string& args) {
    std::string error;
    ASSERT_TRUE(RunSox(args, error)) << error;
  }
  // A directory iterator gives no fixed order, so the names are sorted to compare with a literal
  // list. Subfolders are listed by name but not entered, and the configuration folder is not
  // looked at.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_work.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir m_work;
  TempDir m_config;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

constexpr const char* kSendPrompt =
    "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]\n";

// 44.1 kHz stereo FLAC of 1 s: 36000 frames at 36000 Hz, 71 wave blocks and the parameter block.
TEST_F(AudioCli, SendResampleDeliversTheVoiceAtTheSamplersRate) {
  Sox("-n -r 44100 -c 2 -b 24 " + File("piano.flac") + " synth 1 sine 440");
  // Blocks are 1024 bytes, or 512 samples of 16 bits, and a part block counts as a whole one. One
  // second at 18000 Hz is 36000 bytes, 35.2 blocks, so 36 and the parameter block make 37; at 9000
  // Hz, 17.6 becomes 18, and 19 in all.
  const struct {
    Args options;
    const char* received;
  } cases[] = {
      {{"--resample"}, "a voice: 72 blocks (0 banks, 1 voice, 71 wave blocks)"},
      {{"--resample=18000", "--channel", "right"},
       "a voice: 37 blocks (0 banks, 1 voice, 36 wave blocks)"},
      {{"--resample=9000", "--normalize"}, "a voice: 19 blocks (0 banks, 1 voice, 18 wave blocks)"},
  };
  for (const auto& c : cases) {
    // The first option names the case, so no case may have an empty option list.
    SCOPED_TRACE(c.options[0]);
    Args args = {"--simulator", "--yes", "send", "piano.flac"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const TambloRun run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "piano.flac: 44100 Hz stereo 24-bit FLAC made into a ")) << run.err;
    EXPECT_TRUE(Has(run.err, kSendPrompt)) << run.err;
    EXPECT_TRUE(Has(run.out, std::string("The simulated sampler received ") + c.received))
        << run.out;
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"piano.flac"})) << "a file was left behind";
}

// Read before anything opens: one line with the file and libsndfile's reason, no prompt, no log.
TEST_F(AudioCli, AnUnreadableFileStopsBeforeAnythingOpens) {
  WriteWholeFile(File("noise.flac"), std::vector<uint8_t>(2000, 0x33));
  // The first name exists but holds one repeated byte; the second is never created. Both have to
  // fail in the same form.
  for (const char* name : {"noise.flac", "absent.wav"}) {
    SCOPED_TRACE(name);
    const TambloRun run =
        Run({"--simulator", "--yes", "--log", "midi.log", "send", "--resample", name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the start is compared, because the reason after it differs between the two files.
    EXPECT_TRUE(
        run.err.starts_with(std::string("tamblo: \"") + name + "\" can't be read as audio: "))
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(File("midi.log"))) << "the MIDI side was opened";
  }
}

TEST_F(AudioCli, AWavFileSentAsItIsGetsOneLineAboutItsRateOrFormat) {
  Sox("-n -r 44100 -c 1 -b 16 " + File("m44.wav") + " synth 0.1 sine 440");
  Sox("-n -r 36100 -c 1 -b 16 " + File("m36.wav") + " synth 0.1 sine 440");
  Sox("-n -r 48000 -c 2 -b 24 " + File("s48.wav") + " synth 0.1 sine 440");
  // The whole of standard error is compared, so a missing or extra line fails. 44100 over 36000 is
  // 1.225, or 3.5 semitones; 36100 Hz is only about 0.05 semitones off and gets the prompt alone.
  // The stereo file is refused with status 1 and never reaches the prompt.
  const struct {
    const char* file;
    int status;
    std::string err;
  } cases[] = {
      {"m44.wav", 0,
       std::string("tamblo: m44.wav: 44100 Hz plays at 36000 Hz on the sampler (3.5 semitones "
                   "low); --resample converts it\n") +
           kSendPrompt},
      {"m36.wav", 0, kSendPrompt},
      {"s48.wav", 1,
       "Sorry, this program does not support this wave file. Convert this file to 16 bit mono, "
       "uncompressed then try again\ntamblo: s48.wav: 48000 Hz, stereo, 24-bit is not a WAV "
       "file the sampler takes as it is; --resample converts it to a 36000 Hz mono 16-bit "
       "voice\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TambloRun run = Run({"--simulator", "--yes", "send", c.file});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
  }
}

// To a WAV file: the prepared samples themselves at the sampler's rate; to a dump file: the voice.
TEST_F(AudioCli, ConvertResampleWritesAWavFileOrAVoiceDump) {
  // Two seconds, so 36000 samples are due at 18000 Hz. Had the 48000 Hz samples only been
  // relabelled, the 1000 Hz tone would measure 375 Hz.
  Sox("-n -r 48000 -c 2 -b 24 " + File("in.aiff") + " synth 2 sine 1000 gain -1");
  TambloRun run = Run({"convert", "--resample=18000", "in.aiff", "out.wav"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote out.wav\n");
  const std::vector<uint8_t> wav = ReadWholeFile(File("out.wav"));
  EXPECT_EQ(Wav16Rate(wav), 18000u);
  const std::vector<int16_t> samples = Wav16Samples(wav);
  EXPECT_EQ(samples.size(), 36000u);
  EXPECT_NEAR(MeasuredFrequency(samples, 18000), 1000.0, 0.5);
  // sox reads it as what it says it is.
  std::string error;
  // The stat effect reports on standard error, so the text is searched even though sox succeeded.
  ASSERT_TRUE(RunSox(File("out.wav") + " -n stat", error)) << error;
  EXPECT_TRUE(Has(error, "Samples read:             36000")) << error;

  run = Run({"convert", "--resample", "in.aiff", "in.fzv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "wrote in.fzv\n");
  // 72000 frames: 141 wave blocks and the parameter block.
  EXPECT_EQ(ReadWholeFile(File("in.fzv")).size(), 142 * 1024u);
  run = Run({"info", "in.fzv"});
  EXPECT_TRUE(Has(run.out, "voice frames:  72000\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "voice name:    \"in\"\n")) << run.out;
  // Byte for byte the voice of the WAV file the same resample writes (its own name, "in", too).
  std::filesystem::create_directory(File("via"));
  // A folder of its own lets the second dump also be called in.fzv without meeting the first. The
  // voice's name is stored in the dump, so another file name would change the bytes.
  ASSERT_EQ(Run({"convert", "--resample", "in.aiff", "via/in.wav"}).status, 0);
  ASSERT_EQ(Run({"convert", "via/in.wav", "via/in.fzv"}).status, 0);
  EXPECT_EQ(ReadWholeFile(File("in.fzv")), ReadWholeFile(File("via/in.fzv")));
  // Removed first, since Files() would list the folder too.
  std::filesystem::remove_all(File("via"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"in.aiff", "in.fzv", "out.wav"}));

  // The voice is made in a temporary file: one that cannot be made stops the convert, says why
  // and writes nothing.
  run = Run({"convert", "--resample", "in.aiff", "t.fzv"}, {"TMPDIR=" + File("no-such-folder")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tamblo: \"in.aiff\": no temporary file could be made for the voice: No such "
            "file or directory\n");
  // The full list shows that neither t.fzv nor a partly written file stayed.
  EXPECT_EQ(Files(), (std::vector<std::string>{"in.aiff", "in.fzv", "out.wav"}));

  // An existing WAV file is replaced only with --force.
  run = Run({"convert", "--resample", "in.aiff", "out.wav"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.err, "already exists. Replace it? No")) << run.err;
  // The rate tells the two versions apart: 18000 Hz is still the first convert's file, 36000 Hz
  // below is the replacement.
  EXPECT_EQ(Wav16Rate(ReadWholeFile(File("out.wav"))), 18000u);
  run = Run({"convert", "--force", "--resample", "in.aiff", "out.wav"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Wav16Rate(ReadWholeFile(File("out.wav"))), 36000u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"in.aiff", "in.fzv", "out.wav"}));

  // A file that cannot be read makes no file at all.
  WriteWholeFile(File("bad.flac"), std::vector<uint8_t>(300, 1));
  run = Run({"convert", "--resample", "bad.flac", "bad.wav"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("tamblo: \"bad.flac\" can't be read as audio: ")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(File("bad.wav")));
  EXPECT_FALSE(std::filesystem::exists(File("bad.wav.partial")));
}

TEST_F(AudioCli, OptionsThatNeedResampleAreUsageErrors) {
  Sox("-n -r 44100 -c 2 -b 16 " + File("a.flac") + " synth 0.1 sine 440");
  // The file is real and readable, so only the options can cause the refusal: two lack --resample,
  // one asks for a rate of 44100, one for a channel called middle. Status 2 sets these apart from
  // the 1 of a file that fails.
  const Args cases[] = {
      {"send", "--channel", "left", "a.flac"},
      {"send", "--normalize", "a.flac"},
      {"send", "--resample=44100", "a.flac"},
      {"convert", "--resample", "--channel", "middle", "a.flac", "a.wav"},
  };
  for (const Args& args : cases) {
    SCOPED_TRACE(args[1]);
    const TambloRun run = Run(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(AudioCli, InfoDescribesAnyAudioFileAndWhatItBecomes) {
  // The length is given in samples (44100s), so the frame count is exact. The first -r sets the
  // rate of the empty input, the second that of the file.
  Sox("-r 44100 -n -r 44100 -c 2 -b 24 " + File("a.flac") + " synth 44100s sine 440");
  const TambloRun run = Run({"info", "a.flac"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Each text ends in a newline, so nothing may follow it on its line. Memory is two bytes a
  // frame: 36000 frames take 72000, 9000 take 18000.
  for (const char* line : {
           "kind:          audio file, sent as a voice with --resample\n",
           "audio:         FLAC, 24-bit, 44100 Hz, stereo, 44100 frames (1.00 s)\n",
           "--resample:       36000 Hz mono, 36000 frames, 72 blocks (71 wave blocks), 1.00 s, "
           "72000 bytes of sampler memory\n",
           "--resample=9000:  9000 Hz mono, 9000 frames, 19 blocks (18 wave blocks), 1.00 s, "
           "18000 bytes of sampler memory\n",
       })
    EXPECT_TRUE(Has(run.out, line)) << line << "in:\n" << run.out;
}

}  // namespace
