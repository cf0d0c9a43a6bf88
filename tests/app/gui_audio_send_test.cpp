// Send from the GUI of an audio file that would not play as it sounds: the question, and what
// reaches the simulated sampler when it is answered yes and when no.
#include <QTest>
#include <cstdlib>

#include "app/audio_send_question.h"
#include "app/gui_simulator.h"
#include "files/voice_params.h"
#include "midi/midi_endpoint.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/temp_dir.h"
#include "transfer/le_bytes.h"

namespace {

class GuiAudioSendTest : public GuiFixture {
 protected:
  void Sox(const std::string& args) {
    ASSERT_EQ(std::system(("sox " + args + " 2>/dev/null").c_str()), 0) << args;
  }
  TempDir dir;
};

TEST_F(GuiAudioSendTest, QuestionsOnlyWhatWouldNotPlayAsItSounds) {
  Sox("-r 44100 -n -r 44100 -c 2 -b 24 " + dir.File("piano.wav") + " synth 0.2 sine 440");
  Sox("-r 36000 -n -r 36000 -c 1 -b 16 " + dir.File("ready.wav") + " synth 0.2 sine 440");
  Sox("-r 22050 -n -r 22050 -c 1 -b 16 " + dir.File("low.wav") + " synth 0.2 sine 440");
  Sox("-r 48000 -n -r 48000 -c 1 -b 24 " + dir.File("Song.FLAC") + " synth 0.2 sine 440");
  WriteWholeFile(dir.File("noise.flac"), std::vector<uint8_t>(500, 7));
  const struct {
    const char* file;
    const char* question;
  } cases[] = {
      {"piano.wav",
       "Convert \"piano.wav\" (44100 Hz, stereo, 24-bit) to a 36000 Hz mono voice for the FZ-1?"},
      {"low.wav",
       "Convert \"low.wav\" (22050 Hz, mono, 16-bit) to a 36000 Hz mono voice for the FZ-1?"},
      {"Song.FLAC",
       "Convert \"Song.FLAC\" (48000 Hz, mono, 24-bit) to a 36000 Hz mono voice for the FZ-1?"},
      {"ready.wav", ""},
      {"noise.flac", ""},
      {"absent.flac", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(AudioSendQuestionFor(dir.File(c.file)), c.question);
  }
}

TEST_F(GuiAudioSendTest, YesSendsTheVoiceAtTheSamplersRateAndNoSendsTheFileAsItIs) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  Start();
  // 0.5 s at 22050 Hz: 11025 frames as it is, 18000 at 36000 Hz.
  const std::string wav = dir.File("Harp.wav");
  Sox("-r 22050 -n -r 22050 -c 1 -b 16 " + wav + " synth 0.5 sine 440 gain -3");
  const std::string question =
      "Convert \"Harp.wav\" (22050 Hz, mono, 16-bit) to a 36000 Hz mono voice for the FZ-1?";
  const struct {
    bool yes;
    uint32_t frames;
    uint8_t rateCode;
  } cases[] = {{true, 18000, kRateCode36k}, {false, 11025, kRateCode18k}};
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yes ? "yes" : "no");
    ModalScript send;
    send.ThenFile(wav);
    send.ThenYesNo(c.yes);
    theApp.OnTransferSend();
    EXPECT_EQ(send.Kinds(), (std::vector<std::string>{"file-open", "question", "message"}));
    EXPECT_EQ(send.MessageTexts().back(), kSendPromptText);
    ASSERT_GE(send.Seen().size(), 2u);
    EXPECT_EQ(send.Seen()[1].text, question);
    const std::vector<SimDump> received = simulator.Session().Sampler().ReceivedDumps();
    ASSERT_EQ(received.size(), ++sent);
    const SimDump& voice = received.back();
    ASSERT_FALSE(voice.blocks.empty());
    const uint8_t* params = voice.blocks[0].bytes.data();
    EXPECT_EQ(LoadU32(params + voice_offset::kFrames), c.frames);
    EXPECT_EQ(params[voice_offset::kRateCode], c.rateCode);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(params + voice_offset::kName), 4), "Harp");
    EXPECT_EQ(voice.blocks.size(), 1 + (c.frames * 2 + 1023) / 1024);
  }
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Harp.wav"}) << "a file was left behind";
}

// The decoder's reason is the one box: the transfer ends there, as a cancelled dialog ends it,
// with no text of the driver's after it and nothing opened or sent.
TEST_F(GuiAudioSendTest, AFileThatCannotBeDecodedShowsOnlyTheDecodersReason) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  Start();
  // The header is whole, so the question is asked; the frames after it are noise.
  const std::string flac = dir.File("broken.flac");
  Sox("-r 44100 -n -r 44100 -c 1 -b 16 " + flac + " synth 0.5 sine 440");
  std::vector<uint8_t> bytes = ReadWholeFile(flac);
  ASSERT_GT(bytes.size(), 400u);
  for (size_t i = 200; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 37);
  WriteWholeFile(flac, bytes);

  ModalScript send;
  send.ThenFile(flac);
  send.ThenYesNo(true);
  theApp.OnTransferSend();
  EXPECT_EQ(send.Kinds(), (std::vector<std::string>{"file-open", "question", "message"}));
  const std::vector<std::string> texts = send.MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[1].starts_with("\"broken.flac\" can't be read as audio: ")) << texts[1];
  EXPECT_TRUE(simulator.Session().Sampler().ReceivedDumps().empty());
  EXPECT_EQ(dir.List(), std::vector<std::string>{"broken.flac"}) << "a file was left behind";
}

}  // namespace
