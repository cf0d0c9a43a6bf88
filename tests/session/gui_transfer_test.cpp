// A GUI's transfers one after another on the simulated sampler: a Get cancelled part-way leaves
// the sampler in the middle of its exchange, and the next transfer runs on a fresh one.
#include "session/gui_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/clock/cancel_request.h"
#include "session/audio_send_box.h"
#include "session/gui_simulator.h"
#include "sim/simulated_sampler.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

// The progress window's Cancel, pressed once the transfer has reached `block`.
class CancelAtBlock : public ScriptedUserInterface {
 public:
  CancelAtBlock(CancelRequest& cancel, int block) : m_cancel(cancel), m_block(block) {}
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override {
    return std::make_unique<Window>(*this);
  }

 private:
  struct Window : ProgressWindow {
    explicit Window(CancelAtBlock& ui) : ui(ui) {}
    void SetRange(uint16_t) override {}
    void Show() override {}
    void SetPos(int pos) override {
      if (pos >= ui.m_block)
        ui.m_cancel.Request();
    }
    CancelAtBlock& ui;
  };
  CancelRequest& m_cancel;
  int m_block;
};

class NoAudioBox : public AudioSendBox {
 public:
  AudioSendAnswer Ask(const AudioSendFacts&) override { return {}; }
};

TEST(GuiTransfer, AfterAGetCancelledPartWayTheNextGetRunsOnAFreshSampler) {
  TempDir dir;
  GuiSimulator simulator;
  GuiTransfer transfer;
  CancelRequest cancel;
  NoAudioBox box;

  CancelAtBlock cancelling(cancel, 2);
  cancelling.AddFileAnswer(dir.File("first.fzv"));
  const std::optional<TransferView> first =
      transfer.Run(kDirectionGet, cancelling, cancel, nullptr, box, &simulator);
  ASSERT_TRUE(first);
  EXPECT_TRUE(transfer.Transfer().LastOutcome().cancelled) << first->statusText;

  cancel.Clear();
  ScriptedUserInterface ui;
  ui.AddFileAnswer(dir.File("second.fzv"));
  const std::optional<TransferView> second =
      transfer.Run(kDirectionGet, ui, cancel, nullptr, box, &simulator);
  ASSERT_TRUE(second);
  EXPECT_EQ(transfer.Transfer().LastResult(), DUMP_OK) << second->statusText;
  EXPECT_TRUE(std::filesystem::exists(dir.File("second.fzv")));
}

// The sampler's memory: each Get sends what the last Send gave, however many came before, and
// only that one is kept, in a file rather than in memory; a Send cancelled part-way leaves the
// one before it in place.
TEST(GuiTransfer, EachGetSendsWhatTheLastSendGaveAndKeepsOnlyThatOne) {
  TempDir dir;
  GuiSimulator simulator;
  GuiTransfer transfer;
  CancelRequest cancel;
  NoAudioBox box;
  const std::string first = dir.File("first.fzv");
  const std::string second = dir.File("second.fzv");
  ASSERT_TRUE(SaveDumpFile(first, MakeVoiceDump(3, 440.0)));
  ASSERT_TRUE(SaveDumpFile(second, MakeVoiceDump(5, 660.0)));
  const auto run = [&](TransferDirection direction, const std::string& path) {
    ScriptedUserInterface ui;
    ui.AddFileAnswer(path);
    transfer.Run(direction, ui, cancel, nullptr, box, &simulator);
    return transfer.Transfer().LastResult();
  };
  ASSERT_EQ(run(kDirectionSend, first), DUMP_OK);
  ASSERT_EQ(run(kDirectionSend, second), DUMP_OK);

  SimulatedSampler& sampler = simulator.Session().Sampler();
  const std::shared_ptr<const SimDump> last = sampler.LastReceived();
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->blocks.empty()) << "held in memory";
  EXPECT_EQ(last->BlockCount(), 6u);
  const std::vector<SimDump> received = sampler.ReceivedDumps();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_TRUE(received[0].blocks.empty()) << "the dump before the last is kept whole";
  EXPECT_EQ(received[0].header.totalBlocks, 4);
  EXPECT_EQ(received[1].blocks.size(), 6u);

  ASSERT_EQ(run(kDirectionGet, dir.File("got.fzv")), DUMP_OK);
  EXPECT_EQ(ReadWholeFile(dir.File("got.fzv")), ReadWholeFile(second));

  // Cancelled part-way: the sampler starts afresh, still holding the second voice.
  CancelAtBlock cancelling(cancel, 2);
  cancelling.AddFileAnswer(first);
  transfer.Run(kDirectionSend, cancelling, cancel, nullptr, box, &simulator);
  EXPECT_TRUE(transfer.Transfer().LastOutcome().cancelled);
  cancel.Clear();
  ASSERT_EQ(run(kDirectionGet, dir.File("again.fzv")), DUMP_OK);
  EXPECT_EQ(ReadWholeFile(dir.File("again.fzv")), ReadWholeFile(second));
}

}  // namespace
