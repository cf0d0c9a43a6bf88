// A GUI's transfers one after another on the simulated sampler: a Get cancelled part-way leaves
// the sampler in the middle of its exchange, and the next transfer runs on a fresh one.
#include "session/gui_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/clock/cancel_request.h"
#include "session/audio_send_box.h"
#include "session/gui_simulator.h"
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

}  // namespace
