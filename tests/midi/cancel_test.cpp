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

namespace {

using Ms = std::chrono::milliseconds;

// Far below the 30-second receive limit, far above any scheduling delay of a loaded machine.
constexpr auto kWokeWithin = Ms(5000);

class CancelTest : public ::testing::Test {
 protected:
  CancelTest() {
    ClearCancel();
    cable.RecordBytesFromHost();
  }
  ~CancelTest() override {
    if (m_canceller.joinable())
      m_canceller.join();
    ClearCancel();
  }

  // Asks for a cancel from another thread once `afterMs` have passed; `what` must then return
  // well within kWokeWithin.
  Ms TimeWithCancelAfter(int afterMs, const std::function<void()>& what) {
    m_canceller = std::thread([afterMs] {
      std::this_thread::sleep_for(Ms(afterMs));
      RequestCancel();
    });
    const auto start = std::chrono::steady_clock::now();
    what();
    const auto took = std::chrono::steady_clock::now() - start;
    m_canceller.join();
    return std::chrono::duration_cast<Ms>(took);
  }

  ScopedClock realClock{DefaultSteadyClock()};
  ScopedScriptedUi ui;
  LoopbackMidiServices cable;
  ScopedMidiServices cableInstalled{cable};
  ScopedChosenMidiDevices devicesChosen{ChosenMidiDevices{0, 0}};

 private:
  std::thread m_canceller;
};

TEST_F(CancelTest, AReceiveWaitWakesAndFailsWithoutATimeOutMessage) {
  CMidiPort port;
  ASSERT_EQ(port.OpenDevices(), 0);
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
  Clock& clock = CurrentClock();
  const Ms took = TimeWithCancelAfter(50, [&] { clock.SleepUntil(clock.NowMs() + 600000); });
  EXPECT_LT(took, kWokeWithin);
}

TEST_F(CancelTest, ASendStopsSending) {
  CMidiPort port;
  ASSERT_EQ(port.OpenDevices(), 0);
  RequestCancel();
  EXPECT_EQ(port.PutByte(0xF0), 1);
  EXPECT_EQ(port.PutByte(0xF7), 1);
  EXPECT_TRUE(cable.BytesFromHost().empty());
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{});
}

// The simulated sampler on a paced cable: a Get of an 8-block voice cancelled part-way, as the
// GUI's Cancel button would, from the sampler's side of things.
TEST_F(CancelTest, APacedGetEndsAtOnceWithTheBlocksSoFar) {
  SimulatorSession session(SimulatorOptions{true});
  ScopedMidiServices sessionInstalled(session.Services());
  session.Sampler().SetDumpToSend(MakeVoiceDump(8));
  session.StartGetWhenHostListens();

  DumpHeader header{};
  CMidiEndpoint source(0);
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
