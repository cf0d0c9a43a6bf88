// Send from the GUI of an audio file that would not play as it sounds: the question, and what
// reaches the simulated sampler when it is answered yes and when no.
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <cstdlib>

#include "app/tamblo_view.h"
#include "files/voice_params.h"
#include "midi/midi_endpoint.h"
#include "session/audio_send_question.h"
#include "session/gui_simulator.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/temp_dir.h"
#include "transfer/le_bytes.h"

namespace {

// Makes its audio files with the sox command line tool, so sox must be on the PATH for these
// tests.
class GuiAudioSendTest : public GuiFixture {
 protected:
  // The arguments go through the shell, so a path with a space needs its own quotes. The ASSERT
  // returns from this helper only: after a failure the test is marked failed but runs on.
  void Sox(const std::string& args) {
    ASSERT_EQ(std::system(("sox " + args + " 2>/dev/null").c_str()), 0) << args;
  }
  TempDir dir;
};

// An empty question means that none is asked. That holds for a file already mono, 16-bit and at
// 36000 Hz, and also for one that can't be read as audio or isn't there.
TEST_F(GuiAudioSendTest, QuestionsOnlyWhatWouldNotPlayAsItSounds) {
  Sox("-r 44100 -n -r 44100 -c 2 -b 24 " + dir.File("piano.wav") + " synth 0.2 sine 440");
  Sox("-r 36000 -n -r 36000 -c 1 -b 16 " + dir.File("ready.wav") + " synth 0.2 sine 440");
  Sox("-r 22050 -n -r 22050 -c 1 -b 16 " + dir.File("low.wav") + " synth 0.2 sine 440");
  // The upper-case extension checks that the file is still recognised as audio, and that the
  // question keeps the name as it is spelled.
  Sox("-r 48000 -n -r 48000 -c 1 -b 24 " + dir.File("Song.FLAC") + " synth 0.2 sine 440");
  // 500 equal bytes hold no FLAC stream marker, so only the file's name says FLAC.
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

// Runs both answers on the same file in one session. Yes resamples to 36000 Hz; No keeps the 11025
// frames and labels them with the 18 kHz code, the file's own 22050 Hz having no part in what is
// sent.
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
  // The sampler keeps the dumps of earlier cases, so the expected count grows by one a case and
  // the newest dump is the last.
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yes ? "yes" : "no");
    ModalScript send;
    send.ThenFile(wav);
    send.ThenYesNo(c.yes);
    theApp.OnTransferSend();
    theApp.WaitForTransfer();
    EXPECT_EQ(send.Kinds(), (std::vector<std::string>{"file-open", "question", "message"}));
    EXPECT_EQ(send.MessageTexts().back(), kSendPromptText);
    // Entry 0 is the file dialog and entry 1 the question, so two entries must exist before the
    // text is read.
    ASSERT_GE(send.Seen().size(), 2u);
    EXPECT_EQ(send.Seen()[1].text, question);
    // This is a copy of the sampler's list; `voice` and `params` below point into it and are good
    // only within this pass of the loop.
    const std::vector<SimDump> received = simulator.Session().Sampler().ReceivedDumps();
    ASSERT_EQ(received.size(), ++sent);
    const SimDump& voice = received.back();
    ASSERT_FALSE(voice.blocks.empty());
    const uint8_t* params = voice.blocks[0].bytes.data();
    EXPECT_EQ(LoadU32(params + voice_offset::kFrames), c.frames);
    EXPECT_EQ(params[voice_offset::kRateCode], c.rateCode);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(params + voice_offset::kName), 4), "Harp");
    // One parameter block, then two bytes a frame rounded up to whole 1024-byte blocks. 18000
    // frames are 36000 bytes, so 36 wave blocks and 37 in all; 11025 frames are 22050 bytes, so 22
    // and 23 in all.
    EXPECT_EQ(voice.blocks.size(), 1 + (c.frames * 2 + 1023) / 1024);
  }
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Harp.wav"}) << "a file was left behind";
}

// Sets the box's choices as a user would, then answers it.
ModalScript::Answer Choose(int rate, const char* channel, int button) {
  // The choices are set before the button is returned, so the dialog already holds them when it is
  // answered. `channel` is kept as a bare pointer and must outlive the answer, as a string literal
  // does.
  return [rate, channel, button](QDialog& dialog) -> int {
    if (auto* rates = dialog.findChild<QComboBox*>(QStringLiteral("AudioSendRate")))
      rates->setCurrentIndex(rates->findData(rate));
    // A text that matches no item gives index -1, which clears the selection. The cases therefore
    // pass an empty channel only with the mono file.
    if (auto* channels = dialog.findChild<QComboBox*>(QStringLiteral("AudioSendChannel")))
      channels->setCurrentIndex(channels->findText(QString::fromUtf8(channel)));
    return button;
  };
}

// Largest distance from zero among the 16-bit samples, 0 when there are no wave blocks. It starts
// at block 1 because block 0 holds parameters, not sound. The absolute value is taken as an int,
// so -32768 gives 32768 and does not overflow.
int PeakOfVoice(const SimDump& voice) {
  int peak = 0;
  for (size_t b = 1; b < voice.blocks.size(); ++b)
    for (size_t i = 0; i + 1 < kDumpBlockSize; i += 2)
      peak = std::max(peak, std::abs(static_cast<int16_t>(LoadU16(&voice.blocks[b].bytes[i]))));
  return peak;
}

// Each case differs in what the sampler must end up with: frame count, rate code, sound or
// silence, and the end of the status text. The cancelled case must leave its list of dumps
// unchanged.
TEST_F(GuiAudioSendTest, TheQuestionOffersTheRatesTheChannelSendingAsItIsAndCancel) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  CMainFrame& frame = Start();
  const std::string harp = dir.File("Harp.wav");
  Sox("-r 22050 -n -r 22050 -c 1 -b 16 " + harp + " synth 0.5 sine 440 gain -3");
  // The left channel sounds, the right is silent.
  const std::string duet = dir.File("Duet.wav");
  Sox("-r 44100 -n -r 44100 -c 2 -b 16 " + duet + " synth 0.5 sine 440 gain -3 remix 1 0");

  struct Case {
    const char* name;
    // A reference, so `harp` and `duet` must be declared before the cases and outlive them.
    const std::string& file;
    ModalScript::Answer answer;
    bool sent;
    uint32_t frames;
    uint8_t rateCode;
    bool sounds;
    const char* statusEnd;
  };
  // Half a second gives 9000, 4500 or 18000 frames at the rate chosen. The second case picks 9000
  // Hz but answers No, and the choice must have no effect: 11025 frames stay. Played at 18000 Hz
  // instead of 22050 they sound 12 * log2(22050 / 18000), about 3.5, semitones low.
  const Case cases[] = {
      {"18000 Hz", harp, Choose(18000, "", QMessageBox::Yes), true, 9000, kRateCode18k, true,
       "from Harp.wav"},
      {"as it is", harp, Choose(9000, "", QMessageBox::No), true, 11025, kRateCode18k, true,
       "from Harp.wav - plays 3.5 semitones low"},
      {"the left channel at 9000 Hz", duet, Choose(9000, "Left", QMessageBox::Yes), true, 4500,
       kRateCode9k, true, "from Duet.wav"},
      {"the right channel", duet, Choose(36000, "Right", QMessageBox::Yes), true, 18000,
       kRateCode36k, false, "from Duet.wav"},
      {"cancelled", harp, Choose(36000, "", QMessageBox::Cancel), false, 0, 0, false, ""},
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalScript send;
    send.ThenFile(c.file);
    send.Then(c.answer);
    theApp.OnTransferSend();
    theApp.WaitForTransfer();
    const std::vector<SimDump> received = simulator.Session().Sampler().ReceivedDumps();
    // Leaves before the checks on frames and rate, since the zeros in the cancelled case are only
    // placeholders.
    if (!c.sent) {
      // Nothing reaches the sampler, and its prompt is not shown.
      EXPECT_EQ(send.Kinds(), (std::vector<std::string>{"file-open", "question"}));
      EXPECT_EQ(received.size(), sent);
      continue;
    }
    EXPECT_EQ(send.Kinds(), (std::vector<std::string>{"file-open", "question", "message"}));
    ASSERT_EQ(received.size(), ++sent);
    const uint8_t* params = received.back().blocks[0].bytes.data();
    EXPECT_EQ(LoadU32(params + voice_offset::kFrames), c.frames);
    EXPECT_EQ(params[voice_offset::kRateCode], c.rateCode);
    // The sine at -3 dB peaks near 23000 in the source file, while the silent channel stays near
    // 0, so 1000 tells them apart with room for conversion noise. A mix of both channels would
    // fail the right channel's case.
    EXPECT_EQ(PeakOfVoice(received.back()) > 1000, c.sounds) << PeakOfVoice(received.back());
    const std::string status = frame.StatusText().toStdString();
    EXPECT_TRUE(status.ends_with(c.statusEnd)) << status;
    const QStringList lines = frame.View()->Lines();
    // The view's last line must mention the pitch shift exactly when the status bar does, here
    // only for the file sent as it is.
    EXPECT_EQ(lines.back().contains("semitones"), status.find("semitones") != std::string::npos)
        << lines.join('|').toStdString();
  }
}

TEST_F(GuiAudioSendTest, EachRateSaysHowLongTheVoiceLastsWhatItTakesAndItsTimeOnTheWire) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  Start();
  const std::string duet = dir.File("Duet.wav");
  Sox("-r 44100 -n -r 44100 -c 2 -b 16 " + duet + " synth 0.5 sine 440");
  QStringList rates, channels;
  QString informative;
  ModalScript send;
  send.ThenFile(duet);
  // The texts are copied out while the dialog is open and compared after the transfer has ended.
  // Cancel then ends it without a send.
  send.Then([&](QDialog& dialog) -> int {
    informative = static_cast<QMessageBox&>(dialog).informativeText();
    // A stereo file is not one the Send takes as it is: there is no No to press.
    EXPECT_EQ(static_cast<QMessageBox&>(dialog).button(QMessageBox::No), nullptr);
    EXPECT_NE(static_cast<QMessageBox&>(dialog).button(QMessageBox::Yes), nullptr);
    // A missing box gives an empty list, so the comparison below fails with a readable message and
    // no null pointer is followed.
    const auto items = [&dialog](const char* name) {
      QStringList texts;
      if (auto* combo = dialog.findChild<QComboBox*>(QString::fromUtf8(name)))
        for (int i = 0; i < combo->count(); ++i)
          texts << combo->itemText(i);
      return texts;
    };
    rates = items("AudioSendRate");
    channels = items("AudioSendChannel");
    return QMessageBox::Cancel;
  });
  theApp.OnTransferSend();
  theApp.WaitForTransfer();
  // The sizes are the wave data in whole 1024-byte blocks: 18000 frames are 36000 bytes, or 36
  // blocks, shown as 36 KB. The percentages agree with a memory of 1024 KB: 36 / 1024 is 3.5%.
  EXPECT_EQ(rates, (QStringList{"36000 Hz: 0.50 s, 36 KB (3.5% of the memory), sent in 0:00:28",
                                "18000 Hz: 0.50 s, 18 KB (1.8% of the memory), sent in 0:00:14",
                                "9000 Hz: 0.50 s, 9 KB (0.9% of the memory), sent in 0:00:08"}));
  EXPECT_EQ(channels, (QStringList{"Both, mixed", "Left", "Right"}));
  EXPECT_EQ(informative,
            "Yes makes a voice at the rate chosen below, from the channel chosen. The sampler does "
            "not take this file as it is (only a mono 8- or 16-bit WAV file): Cancel sends "
            "nothing. The voice is named \"Duet\" on the sampler.");
}

// The name a voice gets from a long file name is cut to the sampler's 12 bytes: the question
// says which, shown as every view shows a voice's name, and the voice sent has it.
TEST_F(GuiAudioSendTest, TheQuestionSaysTheNameTheVoiceGets) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  Start();
  // The literal is split after \xAF because a hex escape takes in every hex digit that follows,
  // and the "c" of "code" is one.
  const std::string song = dir.File(
      "\xC3\x9Cn\xC3\xAF"
      "code Klavier.flac");
  // The single quotes keep the shell from splitting the name at its space.
  Sox("-r 44100 -n -r 44100 -c 1 -b 16 '" + song + "' synth 0.2 sine 440");
  ModalScript send;
  send.ThenFile(song);
  send.ThenYesNo(true);
  theApp.OnTransferSend();
  theApp.WaitForTransfer();
  ASSERT_GE(send.Seen().size(), 2u);
  const std::string& informative = send.Seen()[1].informative;
  EXPECT_TRUE(
      informative.ends_with(" The voice is named \"\xC3\x9Cn\xC3\xAF"
                            "code Kl\" on the sampler."))
      << informative;
  const std::vector<SimDump> received = simulator.Session().Sampler().ReceivedDumps();
  ASSERT_EQ(received.size(), 1u);
  const uint8_t* name = received[0].blocks[0].bytes.data() + voice_offset::kName;
  // Twelve bytes, not characters: the two accented letters take two bytes each, so 4 + 1 for the
  // \"n\" + 4 for \"code\" + 1 for the space + 2 for \"Kl\" fill the field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 12),
            "\xC3\x9Cn\xC3\xAF"
            "code Kl");
}

// The question names the rate chosen in the box, and No is offered exactly when the Send would
// take the file as it is.
TEST_F(GuiAudioSendTest, TheQuestionFollowsTheRateAndOffersNoOnlyForAFileTakenAsItIs) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  Start();
  Sox("-r 22050 -n -r 22050 -c 1 -b 16 " + dir.File("Harp.wav") + " synth 0.2 sine 440");
  Sox("-r 44100 -n -r 44100 -c 2 -b 16 " + dir.File("Duet.wav") + " synth 0.2 sine 440");
  Sox("-r 44100 -n -r 44100 -c 1 -b 16 " + dir.File("Tone.flac") + " synth 0.2 sine 440");
  // Two files fail the test for No in different ways: one is a WAV but stereo, the other is mono
  // and 16-bit but a FLAC.
  const struct {
    const char* file;
    const char* subject;
    bool no;
  } cases[] = {
      {"Harp.wav", "\"Harp.wav\" (22050 Hz, mono, 16-bit)", true},
      {"Duet.wav", "\"Duet.wav\" (44100 Hz, stereo, 16-bit)", false},
      {"Tone.flac", "\"Tone.flac\" (44100 Hz, mono, 16-bit)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<QString> questions;
    bool hasNo = false;
    ModalScript send;
    send.ThenFile(dir.File(c.file));
    send.Then([&](QDialog& dialog) -> int {
      auto& box = static_cast<QMessageBox&>(dialog);
      hasNo = box.button(QMessageBox::No) != nullptr;
      auto* rates = dialog.findChild<QComboBox*>(QStringLiteral("AudioSendRate"));
      questions.push_back(box.text());
      // With the text read before any change, this gives four questions. The first must already
      // name 36000 Hz, and the return to 36000 at the end shows that the text follows the box both
      // ways.
      for (const int rate : {18000, 9000, 36000}) {
        if (rates)
          rates->setCurrentIndex(rates->findData(rate));
        questions.push_back(box.text());
      }
      return QMessageBox::Cancel;
    });
    theApp.OnTransferSend();
    theApp.WaitForTransfer();
    EXPECT_EQ(hasNo, c.no);
    std::vector<QString> expected;
    for (const char* rate : {"36000", "18000", "9000", "36000"})
      expected.push_back(QString::fromStdString(std::string("Convert ") + c.subject + " to a " +
                                                rate + " Hz mono voice for the FZ-1?"));
    EXPECT_EQ(questions, expected);
    // Every case cancels, so the list must still be empty after each one.
    EXPECT_TRUE(simulator.Session().Sampler().ReceivedDumps().empty());
  }
}

// The decoder's reason is the one box: the transfer ends there, as a cancelled dialog ends it,
// with no text of the driver's after it and nothing opened or sent.
TEST_F(GuiAudioSendTest, AFileThatCannotBeDecodedShowsOnlyTheDecodersReason) {
  // Yes is answered, so the decoder is really run and its failure comes after the question.
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  Start();
  // The header is whole, so the question is asked; the frames after it are noise.
  const std::string flac = dir.File("broken.flac");
  Sox("-r 44100 -n -r 44100 -c 1 -b 16 " + flac + " synth 0.5 sine 440");
  std::vector<uint8_t> bytes = ReadWholeFile(flac);
  // Makes sure that the loop below, which starts at byte 200, has more than 200 bytes to spoil.
  ASSERT_GT(bytes.size(), 400u);
  // A FLAC file gives its rate, channels and sample size in its first 42 bytes, which stay whole
  // here. The pattern is fixed, so each run decodes the same noise: byte 200 becomes 7400 mod 256,
  // or 232.
  for (size_t i = 200; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 37);
  WriteWholeFile(flac, bytes);

  ModalScript send;
  send.ThenFile(flac);
  send.ThenYesNo(true);
  theApp.OnTransferSend();
  theApp.WaitForTransfer();
  EXPECT_EQ(send.Kinds(), (std::vector<std::string>{"file-open", "question", "message"}));
  // The question counts among these texts too, so entry 0 is the question and entry 1 the
  // decoder's reason.
  const std::vector<std::string> texts = send.MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[1].starts_with("\"broken.flac\" can't be read as audio: ")) << texts[1];
  EXPECT_TRUE(simulator.Session().Sampler().ReceivedDumps().empty());
  EXPECT_EQ(dir.List(), std::vector<std::string>{"broken.flac"}) << "a file was left behind";
}

}  // namespace
