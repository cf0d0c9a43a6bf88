// A cancel requested from another thread (the Cancel button, a signal's watcher) wakes every wait
// of a transfer at once and ends it quietly: the port's receive and send waits, the pause before a
// header, and a Get over the paced cable to the simulated sampler.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "midi/midi_endpoint.h"
#include "midi/midi_port.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/midi/loopback_backend.h"
#include "settings/device_selection.h"
#include "sim/simulator_session.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/test_context.h"

namespace {

using Ms = std::chrono::milliseconds;

// Far below the 30-second receive limit, far above any scheduling delay of a loaded machine.
constexpr auto kWokeWithin = Ms(5000);

class CancelTest : public ::testing::Test {
 protected:
  CancelTest() {
    cancel.Clear();
    cable.RecordBytesFromHost();
  }
  ~CancelTest() override {
    if (m_canceller.joinable())
      m_canceller.join();
    cancel.Clear();
  }

  // Asks for a cancel from another thread once `afterMs` have passed; `what` must then return
  // well within kWokeWithin.
  Ms TimeWithCancelAfter(int afterMs, const std::function<void()>& what) {
    m_canceller = std::thread([this, afterMs] {
      std::this_thread::sleep_for(Ms(afterMs));
      cancel.Request();
    });
    const auto start = std::chrono::steady_clock::now();
    what();
    const auto took = std::chrono::steady_clock::now() - start;
    m_canceller.join();
    return std::chrono::duration_cast<Ms>(took);
  }

  ScriptedUserInterface ui;
  CancelRequest cancel;
  LoopbackMidiServices cable;
  // On the real clock, over the cable's devices 0 and 0.
  TransferContext context = OverCable(cable);

  TransferContext OverCable(MidiServices& services) {
    TransferContext over = TestContext(ui, DefaultSteadyClock(), cancel, &services);
    over.midiInDev = 0;
    over.midiOutDev = 0;
    return over;
  }

 private:
  std::thread m_canceller;
};

TEST_F(CancelTest, AReceiveWaitWakesAndFailsWithoutATimeOutMessage) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  uint16_t value = 0;
  const Ms took = TimeWithCancelAfter(50, [&] { value = port.GetByte(); });
  EXPECT_EQ(value, kMidiReadFailed);
  EXPECT_LT(took, kWokeWithin);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{});
  // Bytes that come afterwards are not read, and the port says nothing of them as it goes.
  const uint8_t stray[] = {0xF0, 0x44, 0xF7};
  cable.SendToHost(stray, sizeof stray);
  EXPECT_EQ(port.GetByte(), kMidiReadFailed);
}

TEST_F(CancelTest, APauseWithNoDeadlineInSightWakes) {
  Clock& clock = context.clock;
  const Ms took =
      TimeWithCancelAfter(50, [&] { clock.SleepUntil(clock.NowMs() + 600000, &cancel); });
  EXPECT_LT(took, kWokeWithin);
}

TEST_F(CancelTest, ASendStopsSending) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  cancel.Request();
  EXPECT_EQ(port.PutByte(0xF0), kPortFailed);
  EXPECT_EQ(port.PutByte(0xF7), kPortFailed);
  EXPECT_TRUE(cable.BytesFromHost().empty());
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{});
}

// The simulated sampler on a paced cable: a Get of an 8-block voice cancelled part-way, as the
// GUI's Cancel button would, from the sampler's side of things.
TEST_F(CancelTest, APacedGetEndsAtOnceWithTheBlocksSoFar) {
  SimulatorSession session(SimulatorOptions{true});
  const TransferContext overSession = OverCable(session.Services());
  session.Sampler().SetDumpToSend(MakeVoiceDump(8));
  session.StartGetWhenHostListens();

  DumpHeader header{};
  CMidiEndpoint source(EndpointRole::kSource, overSession);
  ASSERT_EQ(source.Open(), DUMP_OK);
  ASSERT_EQ(source.ReadHeader(&header), DUMP_OK);
  ASSERT_EQ(header.totalBlocks, 9);
  ASSERT_EQ(source.ReadBlock(&g_transferBlock), DUMP_OK);
  DumpStatus status = DUMP_OK;
  const Ms took = TimeWithCancelAfter(100, [&] {
    while (status == DUMP_OK)
      status = source.ReadBlock(&g_transferBlock);
  });
  EXPECT_EQ(status, DUMP_FAILED);
  // At the wire rate a block takes most of a second: the cancel did not wait for the rest.
  EXPECT_LT(took, kWokeWithin);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{kGetPromptText});
}

}  // namespace
