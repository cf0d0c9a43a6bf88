// Whole dumps between the MIDI endpoint and the simulated sampler through the transfer driver,
// both ways, and what each of the sampler's faults does to a transfer.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <chrono>

#include "midi/midi_endpoint.h"
#include "platform/clock/clock.h"
#include "sim/simulator_session.h"
#include "tests/midi/dump_kinds.h"
#include "tests/midi/memory_endpoint.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hex_dump.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"
#include "transfer/transfer_context.h"

namespace {

using Messages = std::vector<std::string>;

void ExpectSameCounts(const DumpHeader& got, const DumpHeader& want) {
  EXPECT_EQ(got.dataType, want.dataType);
  EXPECT_EQ(got.bankCount, want.bankCount);
  EXPECT_EQ(got.voiceCount, want.voiceCount);
  EXPECT_EQ(got.waveBlocks, want.waveBlocks);
  EXPECT_EQ(got.totalBlocks, want.totalBlocks);
}

class SimTransferTest : public ::testing::Test {
 protected:
  // A Get of `dump` from the sampler; the endpoints are gone (and have said their last word)
  // when it returns.
  DumpStatus Get(const SimDump& dump, SimDump* received = nullptr) {
    session.Sampler().SetDumpToSend(dump);
    session.StartGetWhenHostListens();
    MemoryEndpoint destination(EndpointRole::kDestination);
    DumpStatus status;
    {
      CMidiEndpoint source(EndpointRole::kSource, context);
      status = CDumpTransfer().DoTransfer(&source, &destination, context);
    }
    if (received)
      *received = destination.Dump();
    return status;
  }

  DumpStatus Send(const SimDump& dump) {
    MemoryEndpoint source(EndpointRole::kSource, dump);
    CMidiEndpoint destination(EndpointRole::kDestination, context);
    return CDumpTransfer().DoTransfer(&source, &destination, context);
  }

  FakeClock clock;
  ScriptedUserInterface ui;
  CancelRequest cancel;
  SimulatorSession session;
  // Made once the session has chosen its devices.
  TransferContext context = TestContext(ui, clock, cancel, &session.Services());
};

TEST_F(SimTransferTest, EveryKindOfDumpComesFromTheSamplerByteForByte) {
  for (const DumpKind& kind : kDumpKinds) {
    SCOPED_TRACE(kind.name);
    ui.ClearEvents();
    const SimDump dump = kind.make();
    SimDump received;
    EXPECT_EQ(Get(dump, &received), DUMP_OK);
    EXPECT_EQ(ui.Messages(), Messages{kGetPromptText});
    EXPECT_EQ(session.Sampler().State(), SimState::kDone) << session.Sampler().FailureReason();
    ExpectSameCounts(received.header, dump.header);
    ExpectSameBlocks(received.blocks, dump.blocks);
  }
}

TEST_F(SimTransferTest, EveryKindOfDumpGoesToTheSamplerByteForByte) {
  for (const DumpKind& kind : kDumpKinds) {
    SCOPED_TRACE(kind.name);
    ui.ClearEvents();
    session.Sampler().ClearReceived();
    SimDump dump = kind.make();
    dump.header.nb = 5;  // never sent: the sampler gets 127 and 127
    dump.header.nv = 6;
    EXPECT_EQ(Send(dump), DUMP_OK);
    EXPECT_EQ(ui.Messages(), Messages{kSendPromptText});
    EXPECT_EQ(session.Sampler().State(), SimState::kDone) << session.Sampler().FailureReason();
    const std::vector<SimDump> received = session.Sampler().ReceivedDumps();
    ASSERT_EQ(received.size(), 1u);
    ExpectSameCounts(received[0].header, dump.header);
    EXPECT_EQ(received[0].header.nb, 127);
    EXPECT_EQ(received[0].header.nv, 127);
    ExpectSameBlocks(received[0].blocks, dump.blocks);
  }
}

enum class Place { kFirst, kMiddle, kLast };

struct FaultCase {
  const char* name;
  bool get;  // a Get from the sampler, else a Send to it
  SimFault fault;
  Place place;
  DumpStatus status;
  Messages messages;  // after the prompt
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class SimFaultTest : public SimTransferTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimFaultTest, EndsTheTransferAsTheProtocolSays) {
  const FaultCase& c = GetParam();
  const SimDump dump = MakeVoiceDump(2);
  const int count = SimulatedSampler::MessageCount(dump.header.totalBlocks);
  const int index = c.place == Place::kFirst    ? 0
                    : c.place == Place::kMiddle ? count / 2
                                                : count - 1;
  session.Sampler().SetFault(c.fault, index);

  EXPECT_EQ(c.get ? Get(dump) : Send(dump), c.status);
  Messages expected = c.messages;
  expected.insert(expected.begin(), c.get ? kGetPromptText : kSendPromptText);
  EXPECT_EQ(ui.Messages(), expected);
}

constexpr const char* kTimeOut = "Time out, try again";
constexpr const char* kDataWaiting = "MIDI in DATA Waiting!";

constexpr bool kGet = true;
constexpr bool kSend = false;
using enum SimFault;
using enum Place;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Matrix, SimFaultTest,
    ::testing::Values(
        FaultCase{"GetNoHeader", kGet, kMissingAck, kFirst, DUMP_FAILED, {kTimeOut}},
        FaultCase{"GetWrongChecksum", kGet, kWrongChecksum, kMiddle, DUMP_FAILED,
                  {kChecksumErrorText}},
        // The 0xF7 behind a wrong end byte or an unknown command is never read.
        FaultCase{"GetWrongEndByte", kGet, kWrongEndByte, kMiddle, DUMP_FAILED,
                  {kDataErrorText, kDataWaiting}},
        FaultCase{"GetEndMessageWithWrongEndByte", kGet, kWrongEndByte, kLast, DUMP_OK, {}},
        FaultCase{"GetStrayBytesBeforeHeader", kGet, kStrayBytes, kFirst, DUMP_OK, {}},
        FaultCase{"GetStrayBytesBeforeData", kGet, kStrayBytes, kMiddle, DUMP_OK, {}},
        FaultCase{"GetCommand73ForEnd", kGet, kCommand73, kLast, DUMP_FAILED,
                  {kSendDataErrorText}},
        FaultCase{"GetUnknownCommand", kGet, kUnknownCommand, kMiddle, DUMP_FAILED,
                  {kUnexpectedMessageText, kTransferProblemText, kDataWaiting}},
        FaultCase{"GetOtherMaker", kGet, kOtherManufacturer, kMiddle, DUMP_OK, {}},
        // Half a message never comes back from the service: the wait for its first byte fails.
        FaultCase{"GetSilentInHeader", kGet, kSilence, kFirst, DUMP_FAILED, {kTimeOut}},
        FaultCase{"GetSilentInData", kGet, kSilence, kMiddle, DUMP_FAILED,
                  {kTimeOut, kTransferProblemText}},
        FaultCase{"GetSilentInEnd", kGet, kSilence, kLast, DUMP_FAILED,
                  {kTimeOut, kSendDataErrorText}},

        FaultCase{"SendNoAckOfAnnouncement", kSend, kMissingAck, kFirst, DUMP_FAILED, {kTimeOut}},
        FaultCase{"SendNoAckOfLastData", kSend, kMissingAck, kLast, DUMP_FAILED, {kTimeOut}},
        FaultCase{"SendCommand73", kSend, kCommand73, kMiddle, DUMP_FAILED, {}},
        FaultCase{"SendAckWithWrongEndByte", kSend, kWrongEndByte, kMiddle, DUMP_OK, {}},
        FaultCase{"SendUnknownCommand", kSend, kUnknownCommand, kLast, DUMP_FAILED,
                  {kUnexpectedMessageText, kDataWaiting}},
        FaultCase{"SendStrayBytes", kSend, kStrayBytes, kMiddle, DUMP_OK, {}},
        FaultCase{"SendOtherMaker", kSend, kOtherManufacturer, kFirst, DUMP_OK, {}},
        FaultCase{"SendChecksumFaultHasNoAckToSpoil", kSend, kWrongChecksum, kMiddle, DUMP_OK,
                  {}},
        FaultCase{"SendSilentInAck", kSend, kSilence, kMiddle, DUMP_FAILED, {kTimeOut}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// On the paced cable every byte takes its wire time, so a transfer lasts at least as long as
// its bytes take on the wire; it runs on the real clock with a short pause before the header.
TEST(PacedSimTransfer, BothWaysTakeAtLeastTheWireTimeAndArriveWhole) {
  ScriptedUserInterface ui;
  CancelRequest cancel;
  SimulatorSession session(SimulatorOptions{true});
  TransferContext context = TestContext(ui, DefaultSteadyClock(), cancel, &session.Services());
  context.timing = MidiTiming{5000, 10};
  const SimDump dump = MakeEffectDump();

  const auto start = std::chrono::steady_clock::now();
  {
    MemoryEndpoint source(EndpointRole::kSource, dump);
    CMidiEndpoint destination(EndpointRole::kDestination, context);
    EXPECT_EQ(CDumpTransfer().DoTransfer(&source, &destination, context), DUMP_OK);
  }
  // The end message of the Send may still be on its way to the sampler (the cable is slower than
  // the host, more so on a loaded machine); a Get starts on a sampler that has finished.
  ASSERT_TRUE(session.Sampler().WaitUntilIdle(5000));
  session.Sampler().SetDumpToSend(dump);
  session.StartGetWhenHostListens();
  MemoryEndpoint destination(EndpointRole::kDestination);
  {
    CMidiEndpoint source(EndpointRole::kSource, context);
    EXPECT_EQ(CDumpTransfer().DoTransfer(&source, &destination, context), DUMP_OK);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  session.Loopback().Drain();

  ASSERT_EQ(session.Sampler().ReceivedDumps().size(), 1u);
  ExpectSameBlocks(session.Sampler().ReceivedDumps()[0].blocks, dump.blocks);
  ExpectSameBlocks(destination.Dump().blocks, dump.blocks);
  // 320 microseconds a byte; every send waits until its bytes have gone.
  const uint64_t bytes =
      session.Loopback().BytesToHostCount() + session.Loopback().BytesFromHostCount();
  EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count(),
            static_cast<int64_t>(bytes * 320));
  EXPECT_EQ(ui.Messages(), (Messages{kSendPromptText, kGetPromptText}));
}

}  // namespace
