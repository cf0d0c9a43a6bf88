// What every GUI's Send does between the file chosen and the sampler's prompt, through the Send
// command on the simulated sampler: the audio box's answer decides what is sent, a long Send is
// confirmed, and the prompt says how long the dump takes on the wire.
#include "session/send_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/cancel_request.h"
#include "session/audio_send_box.h"
#include "session/transfer_commands.h"
#include "session/view_content.h"
#include "session/wire_time.h"
#include "sim/simulator_session.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"

namespace {

// Answers as it was told and keeps what it was asked.
class ScriptedAudioBox : public AudioSendBox {
 public:
  explicit ScriptedAudioBox(AudioSendAnswer answer) : m_answer(answer) {}
  AudioSendAnswer Ask(const AudioSendFacts& facts) override {
    asked.push_back(facts);
    return m_answer;
  }
  std::vector<AudioSendFacts> asked;

 private:
  AudioSendAnswer m_answer;
};

AudioSendAnswer Answer(AudioSendAction action, int32_t rate = 36000) {
  AudioSendAnswer answer;
  answer.action = action;
  answer.options.targetRate = rate;
  return answer;
}

TEST(SendPreparation, TheAudioBoxDecidesWhatIsSentAndThePromptSaysHowLongItTakes) {
  TempDir dir;
  // One second at 44100 Hz plays low as it is: 87 wave blocks; at 18000 Hz, 36.
  WriteWholeFile(dir.File("off.wav"), Mono16(44100, 44100));
  WriteWholeFile(dir.File("right.wav"), Mono16(36000, 1024));
  struct Case {
    const char* what;
    const char* file;
    AudioSendAnswer answer;
    bool asked;
    std::optional<uint32_t> promptBlocks;  // nothing: the sampler is never prompted
    bool offPitch;
    int32_t madeRate;  // the rate of the voice made of the file; 0: it went as it is
  };
  const Case cases[] = {
      {"sent as it is", "off.wav", Answer(AudioSendAction::kAsItIs), true, 88, true, 0},
      {"made an 18000 Hz voice", "off.wav", Answer(AudioSendAction::kConvert, 18000), true, 37,
       false, 18000},
      {"cancelled", "off.wav", Answer(AudioSendAction::kCancel), true, std::nullopt, false, 0},
      {"a WAV that plays as it sounds", "right.wav", Answer(AudioSendAction::kCancel), false, 3,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatorSession sim;
    FakeClock clock;
    CancelRequest cancel;
    ScriptedUserInterface ui;
    ui.AddFileAnswer(dir.File(c.file));
    ScriptedAudioBox box(c.answer);
    SendPreparation preparation(ui, box);
    TransferContext context = TestContext(preparation.PromptedUi(), clock, cancel, &sim.Services());
    context.preparer = &preparation.Preparer();
    CDumpTransfer transfer;
    RunSendCommand(transfer, context);

    EXPECT_EQ(box.asked.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(!preparation.OffPitch().empty(), c.offPitch) << preparation.OffPitch();
    // The view shows the voice that was sent, not the file as a Send would read it as it is.
    const FileSummary* made = preparation.MadeVoice();
    EXPECT_EQ(made ? made->sampleRate : 0, c.madeRate);
    if (made) {
      EXPECT_EQ(made->frames, 18000u);
      TransferOutcome sent = transfer.LastOutcome();
      const std::optional<TransferView> shown =
          ViewAfterTransfer(sent, transfer.LastFilePath(), "", made);
      ASSERT_TRUE(shown);
      std::vector<std::string> lines = FileViewContent(*made).lines;
      lines[1] = "Audio file, sent as the voice made of it";
      EXPECT_EQ(shown->view.lines, lines);
    }
    // The ramp of the fixture wraps round: a voice made of it is said to be clipped first.
    const auto prompt = std::find_if(ui.Shown().begin(), ui.Shown().end(), [](const auto& m) {
      return m.kind == MessageKind::kSendPrompt;
    });
    if (!c.promptBlocks) {
      EXPECT_EQ(prompt, ui.Shown().end());
      continue;
    }
    EXPECT_EQ(transfer.LastResult(), DUMP_OK);
    ASSERT_NE(prompt, ui.Shown().end());
    EXPECT_EQ(prompt->blocks, *c.promptBlocks);
    EXPECT_EQ(prompt->note, SendTimeLine(*c.promptBlocks));
  }
}

TEST(SendPreparation, ASendLongerThanTenMinutesIsConfirmedFirst) {
  TempDir dir;
  // About eleven minutes on the wire: 13,800 blocks of 512 samples.
  WriteWholeFile(dir.File("long.wav"), Mono16(36000, 13800 * 512));
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "confirmed" : "declined");
    SimulatorSession sim;
    FakeClock clock;
    CancelRequest cancel;
    ScriptedUserInterface ui;
    ui.AddFileAnswer(dir.File("long.wav"));
    ui.AddYesNoAnswer(yes);
    ScriptedAudioBox box(Answer(AudioSendAction::kCancel));
    SendPreparation preparation(ui, box);
    TransferContext context = TestContext(preparation.PromptedUi(), clock, cancel, &sim.Services());
    context.preparer = &preparation.Preparer();
    CDumpTransfer transfer;
    RunSendCommand(transfer, context);
    const std::vector<std::string>& events = ui.Events();
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "ask:" + LongSendQuestion("long.wav", 13801, 13800)),
              events.end());
    EXPECT_EQ(!ui.Shown().empty() && ui.Shown()[0].kind == MessageKind::kSendPrompt, yes);
  }
}

}  // namespace
