// CMidiPort over the loopback cable: reading from the two receive buffers, the time limit,
// collecting and sending messages, and what is opened, shown and released when calls fail.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <chrono>

#include "midi/midi_port.h"
#include "tests/midi/midi_fixture.h"
#include "transfer/transfer_context.h"

namespace {

using PortTest = MidiFixture;

constexpr const char* kTimeOut = "Time out, try again";
constexpr const char* kDataWaiting = "MIDI in DATA Waiting!";

int CountOf(const std::vector<std::string>& log, const std::string& call) {
  return static_cast<int>(std::count(log.begin(), log.end(), call));
}

Bytes ReadBytes(CMidiPort& port, size_t n) {
  Bytes got;
  for (size_t i = 0; i < n; ++i)
    got.push_back(static_cast<uint8_t>(port.GetByte()));
  return got;
}

TEST_F(PortTest, ABufferGivesExactlyItsBytesAndIsQueuedAgainByItsLastRead) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  const Bytes seven = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x72, 0xF7};
  Feed(seven);
  const int readsBefore = clock.Reads();
  Bytes got;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(CountOf(services.Log(), "in.add"), 2) << "queued again before its last byte";
    got.push_back(static_cast<uint8_t>(port.GetByte()));
  }
  EXPECT_EQ(got, seven) << HexDump(got);
  EXPECT_EQ(CountOf(services.Log(), "in.add"), 3) << "queued again by the seventh read";
  EXPECT_EQ(clock.Reads(), readsBefore) << "a done buffer is read without looking at the clock";

  // Buffer B is current now and A queued behind it: two more messages come out in order, and
  // one longer than a buffer runs on into the next without a seam.
  Bytes longMessage = Concat({{0xF0}, Stray(400), {0xF7}});
  Feed(kAck);
  Feed(longMessage);
  const Bytes expected = Concat({kAck, longMessage});
  got = ReadBytes(port, expected.size());
  EXPECT_EQ(got, expected) << HexDump(got);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PortTest, NothingArrivingTimesOutAfterThirtySecondsEveryCall) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  const uint64_t start = clock.Now();
  EXPECT_EQ(port.GetByte(), kMidiReadFailed);
  EXPECT_EQ(clock.Now(), start + 30000);
  EXPECT_EQ(port.GetByte(), kMidiReadFailed);
  EXPECT_EQ(clock.Now(), start + 60000);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{kTimeOut, kTimeOut}));

  // Nothing was consumed: what comes later is read from its first byte.
  Feed(kAck);
  EXPECT_EQ(ReadBytes(port, kAck.size()), kAck);
}

TEST_F(PortTest, ABufferHandedBackAtTheDeadlineCountsAsReceived) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  clock.onSleep = [&](uint64_t deadline) {
    clock.Set(deadline);
    Feed(kAck);
  };
  EXPECT_EQ(port.GetByte(), 0xF0);
  EXPECT_TRUE(ui.Messages().empty());
}

// Each put is a value for PutByte, or a whole template when `isTemplate`.
struct Put {
  std::vector<uint16_t> values;
  bool isTemplate = false;
};

struct PutCase {
  const char* name;
  std::vector<Put> puts;
  std::vector<Bytes> sent;  // each LongMsg, in order
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PutCase& c, std::ostream* os) {
  *os << c.name;
}

class PutTest : public MidiFixture, public ::testing::WithParamInterface<PutCase> {};

TEST_P(PutTest, SendsWhatWasCollectedAtEachF7) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  for (const Put& put : GetParam().puts) {
    if (put.isTemplate) {
      std::vector<uint16_t> t = put.values;
      t.push_back(kTemplateEnd);
      EXPECT_EQ(port.PutMessage(t.data()), kPortOk);
    } else {
      for (uint16_t v : put.values)
        EXPECT_EQ(port.PutByte(v), kPortOk);
    }
  }
  Bytes all;
  for (const Bytes& m : GetParam().sent)
    all.insert(all.end(), m.begin(), m.end());
  EXPECT_EQ(cable.BytesFromHost(), all) << HexDump(cable.BytesFromHost());
  EXPECT_EQ(CountOf(services.Log(), "out.send"), static_cast<int>(GetParam().sent.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PutTest,
    ::testing::Values(PutCase{"EmptyTemplateSendsNothing", {{{}, true}}, {}},
                      PutCase{"TemplateWithoutF7OnlyCollects", {{{0xF0, 0x44, 0x02}, true}}, {}},
                      PutCase{"PrefixAndBytesGoAsOneMessage",
                              {{{0xF0, 0x44, 0x02, 0x00, 0x70, 0x74}, true}, {{0x05, 0x0A, 0xF7}}},
                              {{0xF0, 0x44, 0x02, 0x00, 0x70, 0x74, 0x05, 0x0A, 0xF7}}},
                      PutCase{"OnlyTheValueF7Sends",
                              {{{0xF0, 0x01F7, 0x10F7}}, {{0xF7}}},
                              {{0xF0, 0xF7, 0xF7, 0xF7}}},
                      PutCase{"TemplateStopsAtItsEnd",
                              {{{0xF0, 0x72, 0xF7, kTemplateEnd, 0xF0, 0xF7}, true}},
                              {{0xF0, 0x72, 0xF7}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortTest, AFailedSendShowsItsTextAndItsBytesGoAheadOfTheNextMessage) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  faults.FailCall(MidiCall::kOutLongMsg, MIDI_ERR_GONE);
  for (size_t i = 0; i + 1 < kAck.size(); ++i)
    EXPECT_EQ(port.PutByte(kAck[i]), kPortOk);
  EXPECT_EQ(port.PutByte(0xF7), kPortFailed);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{OutErrorText(MIDI_ERR_GONE)});
  EXPECT_TRUE(cable.BytesFromHost().empty());

  std::vector<uint16_t> end(kEnd.begin(), kEnd.end());
  end.push_back(kTemplateEnd);
  EXPECT_EQ(port.PutMessage(end.data()), kPortOk);
  EXPECT_EQ(cable.BytesFromHost(), Concat({kAck, kEnd})) << HexDump(cable.BytesFromHost());
}

TEST_F(PortTest, AFullSendBufferRefusesMoreBytesAndSaysSoOnce) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  faults.FailCall(MidiCall::kOutLongMsg, MIDI_ERR_GONE, -1);
  for (int i = 0; i < kMidiBufferSize - 1; ++i)
    ASSERT_EQ(port.PutByte(0x01), kPortOk);
  EXPECT_EQ(port.PutByte(0xF7), kPortFailed);  // the 300th byte fills the buffer; its send fails
  ui.ClearEvents();
  EXPECT_EQ(port.PutByte(0x02), kPortFailed);
  EXPECT_EQ(port.PutByte(0xF7), kPortFailed);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{OutErrorText(MIDI_ERR_NOMEM)});
}

// A front end acts on a message by its kind (the command line's note after a device outside the
// list, say), never by its text: the port says which message it shows.
TEST_F(PortTest, ItsMessagesSayWhichTheyAre) {
  TransferContext outside = context;
  outside.midiOutDev = 5;
  {
    CMidiPort port(outside);
    EXPECT_EQ(port.OpenDevices(), kPortFailed);
  }
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  EXPECT_EQ(port.GetByte(), kMidiReadFailed);  // nothing arrives
  const std::vector<UserMessage>& shown = ui.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, MessageKind::kMidiError);
  EXPECT_EQ(shown[0].midiCode, static_cast<uint32_t>(MIDI_ERR_BADDEVICEID));
  EXPECT_EQ(shown[0].text, OutErrorText(MIDI_ERR_BADDEVICEID));
  EXPECT_EQ(shown[1].kind, MessageKind::kExchangeError);
  EXPECT_EQ(shown[1].text, kTimeOut);
}

TEST_F(PortTest, NoMidiServicesMeansNoDriver) {
  TransferContext none = context;
  none.midi = nullptr;
  CMidiPort port(none);
  EXPECT_EQ(port.OpenDevices(), kPortFailed);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{MidiResultText(MIDI_ERR_NODRIVER)});
}

// What the destructor calls after an open that failed with nothing open, with only the output
// open, and with both devices open.
constexpr const char* kReleaseNothing = "";
constexpr const char* kReleaseOutput = "out.reset out.unprepare out.close";
constexpr const char* kReleaseBoth =
    "in.stop in.reset in.unprepare in.unprepare in.close out.reset out.unprepare out.close";

struct OpenFailureCase {
  const char* name;
  MidiCall call;
  int nth;
  bool outText;         // the text is fetched by the output side
  std::string openLog;  // the calls up to the failure
  std::string releaseLog;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const OpenFailureCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenFailureTest : public MidiFixture,
                        public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailureTest, ShowsTheTextStopsThereAndTheDestructorReleasesWhatOpened) {
  const OpenFailureCase& c = GetParam();
  faults.FailCall(c.call, MIDI_ERR_NOTREADY, c.nth);
  {
    CMidiPort port(context);
    EXPECT_EQ(port.OpenDevices(), kPortFailed);
    EXPECT_EQ(services.OpenAndReleaseCalls(), c.openLog);
    services.ClearLog();
  }
  EXPECT_EQ(services.OpenAndReleaseCalls(), c.releaseLog);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.outText ? OutErrorText(MIDI_ERR_NOTREADY)
                                                              : InErrorText(MIDI_ERR_NOTREADY)});
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, OpenFailureTest,
    ::testing::Values(
        OpenFailureCase{"OutputOpen", MidiCall::kOutOpen, 0, true, "out.open!", kReleaseNothing},
        OpenFailureCase{"InputOpen", MidiCall::kInOpen, 0, false, "out.open in.open!",
                        kReleaseOutput},
        OpenFailureCase{"PrepareA", MidiCall::kInPrepareHeader, 0, false,
                        "out.open in.open in.prepare!", kReleaseBoth},
        OpenFailureCase{"QueueA", MidiCall::kInAddBuffer, 0, false,
                        "out.open in.open in.prepare in.add!", kReleaseBoth},
        OpenFailureCase{"PrepareB", MidiCall::kInPrepareHeader, 1, false,
                        "out.open in.open in.prepare in.add in.prepare!", kReleaseBoth},
        OpenFailureCase{"QueueB", MidiCall::kInAddBuffer, 1, false,
                        "out.open in.open in.prepare in.add in.prepare in.add!", kReleaseBoth},
        OpenFailureCase{"StartInput", MidiCall::kInStart, 0, false,
                        "out.open in.open in.prepare in.add in.prepare in.add in.start!",
                        kReleaseBoth},
        OpenFailureCase{"PrepareSend", MidiCall::kOutPrepareHeader, 0, true,
                        "out.open in.open in.prepare in.add in.prepare in.add in.start "
                        "out.prepare!",
                        kReleaseBoth}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortTest, APortNeverOpenedReleasesNothing) {
  { CMidiPort port(context); }
  EXPECT_TRUE(services.Log().empty());
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PortTest, AReleaseStepThatFailsIsShownAndTheReleaseGoesOn) {
  struct Case {
    const char* name;
    MidiCall call;
    std::vector<std::string> messages;
  };
  // A Reset that did nothing leaves both buffers queued, which the Close then reports too, as
  // the system's services do.
  const Case cases[] = {
      {"Stop", MidiCall::kInStop, {InErrorText(MIDI_ERR_GONE)}},
      {"Reset",
       MidiCall::kInReset,
       {InErrorText(MIDI_ERR_GONE), InErrorText(MIDI_ERR_STILLPLAYING)}},
      {"Close", MidiCall::kInClose, {InErrorText(MIDI_ERR_GONE)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ClearEvents();
    services.ClearLog();
    {
      CMidiPort port(context);
      ASSERT_EQ(port.OpenDevices(), kPortOk);
      faults.FailCall(c.call, MIDI_ERR_GONE);
      services.ClearLog();
    }
    EXPECT_EQ(ui.Messages(), c.messages);
    EXPECT_EQ(CountOf(services.Log(), "out.close"), 1);
    EXPECT_EQ(services.Log().size(), 8u);  // every step of the release ran
  }
}

TEST_F(PortTest, UnreadReceivedBytesAreReportedOnceAtRelease) {
  struct Case {
    const char* name;
    int messagesFed;
    size_t bytesRead;
    bool waiting;
  };
  for (const Case& c : {Case{"NothingCame", 0, 0, false}, Case{"AllRead", 1, 7, false},
                        Case{"OneUnread", 1, 0, true}, Case{"PartRead", 1, 3, true},
                        Case{"BothBuffersUnread", 2, 0, true}}) {
    SCOPED_TRACE(c.name);
    ui.ClearEvents();
    {
      CMidiPort port(context);
      ASSERT_EQ(port.OpenDevices(), kPortOk);
      for (int i = 0; i < c.messagesFed; ++i)
        Feed(kAck);
      ReadBytes(port, c.bytesRead);
    }
    EXPECT_EQ(ui.Messages(),
              c.waiting ? std::vector<std::string>{kDataWaiting} : std::vector<std::string>{});
  }
}

TEST_F(PortTest, ABufferThatCannotBeQueuedAgainLosesItsLastByte) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  Feed({0x10, 0xF7});
  faults.FailCall(MidiCall::kInAddBuffer, MIDI_ERR_INVALHANDLE);
  EXPECT_EQ(port.GetByte(), 0x10);
  EXPECT_EQ(port.GetByte(), kMidiReadFailed);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{InErrorText(MIDI_ERR_INVALHANDLE)});
}

// After a failed re-queue the buffer stays current: the next read comes from it again, not from
// the other buffer, whose bytes would otherwise be taken out of their order.
TEST_F(PortTest, ABufferThatCannotBeQueuedAgainStaysCurrent) {
  CMidiPort port(context);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  Feed({0x10, 0xF7});
  faults.FailCall(MidiCall::kInAddBuffer, MIDI_ERR_INVALHANDLE);
  EXPECT_EQ(port.GetByte(), 0x10);
  EXPECT_EQ(port.GetByte(), kMidiReadFailed);
  Feed({0x20, 0xF7});
  EXPECT_EQ(ReadBytes(port, 2), (Bytes{0x10, 0xF7})) << "read from the other buffer";
}

// The program's own limits, and that a wait on the real clock lasts as long as it says: the
// other tests run on the fake clock, which would not notice real waits cut short.
TEST_F(PortTest, TheProgramsLimitsHoldOnTheRealClock) {
  EXPECT_EQ(context.timing.receiveTimeoutMs, 30000u);
  EXPECT_EQ(context.timing.headerPauseMs, 1000u);

  TransferContext realClock = DeviceZeroContext(DefaultSteadyClock());
  realClock.timing = MidiTiming{300, 1000};
  CMidiPort port(realClock);
  ASSERT_EQ(port.OpenDevices(), kPortOk);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.GetByte(), kMidiReadFailed);
  const auto took = std::chrono::steady_clock::now() - start;
  // A loaded machine makes a wait longer, never shorter.
  EXPECT_GE(took, std::chrono::milliseconds(300));
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{kTimeOut});
}

}  // namespace
