// Every fault the simulated sampler can play, and a failing send of the program's own, at the
// first, a middle and the last message, in both directions, through the whole Send and Get
// (StartTransfer with the real endpoints): what the user is told, the result the command line
// turns into its exit status, that nothing stays open, and that no file is lost (a file of the
// chosen name stays as it was, what arrived stays beside it as NAME.partial).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "midi/midi_endpoint.h"
#include "platform/clock/clock.h"
#include "session/start_transfer.h"
#include "sim/simulator_session.h"
#include "tests/e2e/open_resources.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fault_injection.h"
#include "tests/support/hex_dump.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/dump_transfer.h"

namespace {

using Messages = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

constexpr const char* kTimeOut = "Time out, try again";
// The port, released with a message still unread in a receive buffer (the 0xF7 behind a wrong
// end byte or an unknown command is never read).
constexpr const char* kDataWaiting = "MIDI in DATA Waiting!";

// A voice of 3 blocks: the sampler sends (Get) or acknowledges (Send) 50 messages.
constexpr uint16_t kWaveBlocks = 2;
constexpr uint16_t kTotalBlocks = kWaveBlocks + 1;

enum class Place { kFirst, kMiddle, kLast };

// How one case ends.
struct Outcome {
  DumpStatus result;
  Messages messages;                      // after the prompt
  int blocksKept;                         // Get: whole blocks that had arrived when it failed
  bool samplerHasIt = result == DUMP_OK;  // Send: the sampler received the whole dump
};

const Outcome kWhole{DUMP_OK, {}, kTotalBlocks};

struct FaultRow {
  const char* name;
  bool get;
  SimFault fault;  // kNone: the program's own send fails instead
  Outcome first, middle, last;
};

constexpr bool kGet = true;
constexpr bool kSend = false;
using enum SimFault;

// Get: message 0 is the header, 25 the 9th data message of block 1, 49 the end message.
// Send: 0 acknowledges the announcement, 25 the 8th data message of block 1, 49 the last one.
// clang-format off
const FaultRow kRows[] = {
    {"MissingAck", kGet, kMissingAck,
     {DUMP_FAILED, {kTimeOut}, 0},
     {DUMP_FAILED, {kTimeOut, kTransferProblemText}, 1},
     {DUMP_FAILED, {kTimeOut, kSendDataErrorText}, 3}},
    {"WrongChecksum", kGet, kWrongChecksum,
     kWhole,  // only data messages carry a checksum
     {DUMP_FAILED, {kChecksumErrorText}, 1},
     kWhole},
    {"WrongEndByte", kGet, kWrongEndByte,
     kWhole,  // the header's body is read up to its 0xF7
     {DUMP_FAILED, {kDataErrorText, kDataWaiting}, 1},
     kWhole},
    {"StrayBytes", kGet, kStrayBytes, kWhole, kWhole, kWhole},
    {"Command73", kGet, kCommand73,
     {DUMP_FAILED, {}, 0},
     {DUMP_FAILED, {kTransferProblemText}, 1},
     {DUMP_FAILED, {kSendDataErrorText}, 3}},
    {"UnknownCommand", kGet, kUnknownCommand,
     {DUMP_FAILED, {kUnexpectedMessageText, kDataWaiting}, 0},
     {DUMP_FAILED, {kUnexpectedMessageText, kTransferProblemText, kDataWaiting}, 1},
     {DUMP_FAILED, {kUnexpectedMessageText, kSendDataErrorText, kDataWaiting}, 3}},
    {"OtherManufacturer", kGet, kOtherManufacturer, kWhole, kWhole, kWhole},
    // Half a message that never ends stays in the service's buffer: the wait for it runs out.
    {"Silence", kGet, kSilence,
     {DUMP_FAILED, {kTimeOut}, 0},
     {DUMP_FAILED, {kTimeOut, kTransferProblemText}, 1},
     {DUMP_FAILED, {kTimeOut, kSendDataErrorText}, 3}},

    {"MissingAck", kSend, kMissingAck,
     {DUMP_FAILED, {kTimeOut}, 0}, {DUMP_FAILED, {kTimeOut}, 0}, {DUMP_FAILED, {kTimeOut}, 0}},
    {"WrongChecksum", kSend, kWrongChecksum, kWhole, kWhole, kWhole},
    {"WrongEndByte", kSend, kWrongEndByte, kWhole, kWhole, kWhole},
    {"StrayBytes", kSend, kStrayBytes, kWhole, kWhole, kWhole},
    {"Command73", kSend, kCommand73,
     {DUMP_FAILED, {}, 0}, {DUMP_FAILED, {}, 0}, {DUMP_FAILED, {}, 0}},
    {"UnknownCommand", kSend, kUnknownCommand,
     {DUMP_FAILED, {kUnexpectedMessageText, kDataWaiting}, 0},
     {DUMP_FAILED, {kUnexpectedMessageText, kDataWaiting}, 0},
     {DUMP_FAILED, {kUnexpectedMessageText, kDataWaiting}, 0}},
    {"OtherManufacturer", kSend, kOtherManufacturer, kWhole, kWhole, kWhole},
    {"Silence", kSend, kSilence,
     {DUMP_FAILED, {kTimeOut}, 0}, {DUMP_FAILED, {kTimeOut}, 0}, {DUMP_FAILED, {kTimeOut}, 0}},
};

// A send of the program's that fails shows the device's text; the transfer goes on and fails at
// the wait for the answer that then does not come. Get: the first send acknowledges the header,
// the middle one a data message of block 1, the last one the last data message. Send: the
// announcement, a data message of block 1 and the end message, which nothing answers: its
// failed send fails the Send, as the sampler never heard the dump end.
const std::string kSendFailedText = MidiResultText(MIDI_ERR_SENDFAILED);
const FaultRow kSendFailureRows[] = {
    {"OwnSendFails", kGet, kNone,
     {DUMP_FAILED, {kSendFailedText, kTimeOut, kTransferProblemText}, 0},
     {DUMP_FAILED, {kSendFailedText, kTimeOut, kTransferProblemText}, 1},
     {DUMP_FAILED, {kSendFailedText, kTimeOut, kSendDataErrorText}, 3}},
    {"OwnSendFails", kSend, kNone,
     {DUMP_FAILED, {kSendFailedText, kTimeOut}, 0},
     {DUMP_FAILED, {kSendFailedText, kTimeOut}, 0},
     {DUMP_FAILED, {kSendFailedText}, 0, false}},
};
// clang-format on

struct FaultCase {
  std::string name;
  bool get;
  SimFault fault;
  Place place;
  Outcome outcome;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<FaultCase> AllCases() {
  std::vector<FaultCase> cases;
  std::vector<FaultRow> rows(std::begin(kRows), std::end(kRows));
  rows.insert(rows.end(), std::begin(kSendFailureRows), std::end(kSendFailureRows));
  for (const FaultRow& row : rows) {
    const std::string prefix = std::string(row.get ? "Get" : "Send") + row.name;
    cases.push_back({prefix + "AtFirst", row.get, row.fault, Place::kFirst, row.first});
    cases.push_back({prefix + "InTheMiddle", row.get, row.fault, Place::kMiddle, row.middle});
    cases.push_back({prefix + "AtLast", row.get, row.fault, Place::kLast, row.last});
  }
  return cases;
}

Bytes DumpFileBytes(const SimDump& dump, const TempDir& dir) {
  const std::string path = dir.File("made.tmp");
  EXPECT_TRUE(SaveDumpFile(path, dump));
  Bytes bytes = ReadWholeFile(path);
  std::filesystem::remove(path);
  return bytes;
}

class FaultMatrix : public ::testing::TestWithParam<FaultCase> {
 protected:
  FaultMatrix() : m_faults(m_sim.Services()), m_counting(m_faults) {}

  SimulatorSession m_sim;
  FaultInjectingMidiServices m_faults;
  CountingMidiServices m_counting;
  FakeClock m_fakeClock;
  ScriptedUserInterface m_ui;
  CancelRequest m_cancel;
  TransferContext context = TestContext(m_ui, m_fakeClock, m_cancel, &m_counting);
  TempDir m_dir;
};

TEST_P(FaultMatrix, EndsAsTheProtocolSaysAndLosesNothing) {
  const FaultCase& c = GetParam();
  const SimDump voice = MakeVoiceDump(kWaveBlocks);
  // The sampler sends 50 messages either way; the program sends 49 in a Get (the header's and
  // the data messages' acknowledgements) and 51 in a Send (announcement, header, data, end).
  const int count = c.fault != kNone ? SimulatedSampler::MessageCount(kTotalBlocks)
                    : c.get          ? 1 + 16 * kTotalBlocks
                                     : 3 + 16 * kTotalBlocks;
  const int index = c.place == Place::kFirst    ? 0
                    : c.place == Place::kMiddle ? count / 2
                                                : count - 1;
  if (c.fault != kNone)
    m_sim.Sampler().SetFault(c.fault, index);
  else
    m_faults.FailCall(MidiCall::kOutLongMsg, MIDI_ERR_SENDFAILED, index);

  // The file of the chosen name exists already: in a Get it holds an older voice, in a Send it
  // is the voice sent.
  const std::string path = m_dir.File("VOICE.fzv");
  const Bytes newVoice = DumpFileBytes(voice, m_dir);
  const Bytes before = c.get ? DumpFileBytes(MakeVoiceDump(1, 220.0), m_dir) : newVoice;
  WriteWholeFile(path, before);
  if (c.get) {
    m_sim.Sampler().SetDumpToSend(voice);
    m_sim.StartGetWhenHostListens();
  }
  m_ui.AddFileAnswer(path);

  const auto descriptorsBefore = OpenFileDescriptors();
  CDumpTransfer transfer;
  StartTransfer(transfer, c.get ? kDirectionGet : kDirectionSend, context);

  EXPECT_EQ(transfer.LastResult(), c.outcome.result);
  Messages expected = c.outcome.messages;
  expected.insert(expected.begin(), c.get ? kGetPromptText : kSendPromptText);
  EXPECT_EQ(m_ui.Messages(), expected);

  EXPECT_EQ(OpenFileDescriptors(), descriptorsBefore);
  EXPECT_EQ(m_counting.Opened(), 2);
  EXPECT_EQ(m_counting.Live(), 0);
  EXPECT_EQ(m_counting.Closed(), 2);

  const bool whole = c.outcome.result == DUMP_OK;
  const Bytes after = ReadWholeFile(path);
  const Bytes& wanted = c.get && whole ? newVoice : before;
  EXPECT_TRUE(after == wanted) << "VOICE.fzv now begins\n"
                               << HexDump(after.data(), std::min<size_t>(after.size(), 32))
                               << "\ninstead of\n"
                               << HexDump(wanted.data(), std::min<size_t>(wanted.size(), 32));

  const size_t keptBytes = static_cast<size_t>(c.outcome.blocksKept) * kDumpBlockSize;
  std::vector<std::string> files = {"VOICE.fzv"};
  if (c.get && !whole && keptBytes > 0) {
    files.push_back("VOICE.fzv.partial");
    const Bytes partial = ReadWholeFile(path + ".partial");
    ASSERT_EQ(partial.size(), keptBytes);
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), newVoice.begin()))
        << "what arrived is not what was kept";
  }
  EXPECT_EQ(m_dir.List(), files);

  if (!c.get) {
    const std::vector<SimDump> received = m_sim.Sampler().ReceivedDumps();
    ASSERT_EQ(received.size(), c.outcome.samplerHasIt ? 1u : 0u);
    if (c.outcome.samplerHasIt) {
      EXPECT_EQ(DumpFileBytes(received[0], m_dir), newVoice);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFault, FaultMatrix, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
