// The dump protocol over the loopback cable, byte by byte: what each operation sends, what it
// accepts, and what the user is told when the sampler's side goes wrong.
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <functional>

#include "midi/midi_endpoint.h"
#include "tests/midi/midi_fixture.h"
#include "transfer/transfer_context.h"

namespace {

using Messages = std::vector<std::string>;

// The body goes in unchecked between six lead bytes, the last of them the command 0x70, and the
// closing 0xF7. A full body has nine bytes, which makes a message of 16; HeaderBodyTest also
// passes a body of only two.
Bytes HeaderMessage(const Bytes& body) {
  return Concat({{0xF0, 0x44, 0x02, 0x00, 0x70, 0x70}, body, {0xF7}});
}

// A voice of 10 wave blocks: 11 blocks.
const Bytes kVoiceHeader = HeaderMessage({0x01, 0x00, 0x01, 0x0A, 0x00, 0x00, 0x00, 0x7F, 0x7F});

// i * 7 alone would repeat after 256 bytes. Adding i / 256 shifts each further stretch of 256 by
// one, so byte 0 is 0 and byte 256 is 1. All sixteen 64-byte pieces then differ, and a message
// that is dropped, repeated or swapped shows in the comparison.
DumpBlock PatternBlock() {
  DumpBlock block;
  for (size_t i = 0; i < kDumpBlockSize; ++i)
    block.bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return block;
}

// The 16 data messages of `block`, with `change` applied to message `at`.
std::vector<Bytes> BlockMessages(const DumpBlock& block, int at = -1,
                                 const std::function<Bytes(const uint8_t*)>& change = {}) {
  // The default `at` of -1 matches no message, so the empty default `change` is not called. An
  // `at` from 0 to 15 needs a real function, since calling an empty std::function throws. `change`
  // is handed the 64 raw bytes, not the finished message, and may return bytes of any length.
  std::vector<Bytes> messages;
  for (int m = 0; m < 16; ++m)
    messages.push_back(m == at ? change(&block.bytes[64 * m]) : DataMessage(&block.bytes[64 * m]));
  return messages;
}

Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// With n of 0 the result is empty, which is how a case says that nothing was sent back.
Bytes Acks(int n) {
  return Joined(std::vector<Bytes>(n, kAck));
}

// ---- receiving ----------------------------------------------------------------------------

enum class Receive { kHeader, kBlock, kEnd };

// One row of the receive table: `fed` is on the cable before the operation starts, and the rest is
// what must come of it.
struct ReceiveCase {
  const char* name;
  Receive op;
  Bytes fed;
  bool cutShort;  // the cable hands back the last buffer unfinished, as if the sender stopped
  DumpStatus status;
  Messages messages;  // after the prompt, for a header
  // Acknowledgements the endpoint must have sent: one for a header, one for each good data
  // message, so 16 for a whole block, and none for the end message.
  int acks;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ReceiveCase& c, std::ostream* os) {
  *os << c.name;
}

class ReceiveTest : public MidiFixture, public ::testing::WithParamInterface<ReceiveCase> {};

// Each case opens a fresh source endpoint, feeds the whole input, runs one operation and then
// checks four things: the status, the messages shown, the bytes sent back and the simulated time
// spent.
TEST_P(ReceiveTest, AcceptsOrRefusesWhatArrives) {
  const ReceiveCase& c = GetParam();
  SCOPED_TRACE("fed: " + HexDump(c.fed));
  CMidiEndpoint endpoint(EndpointRole::kSource, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  // Feeding has to follow Open, because the cable drops bytes sent while no input is open.
  Feed(c.fed);
  // The cable hands a buffer back when it is full or a 0xF7 arrives. Input that stops in
  // mid-message would otherwise stay in an unfinished buffer, and the case would test a wait with
  // no bytes at all.
  if (c.cutShort)
    cable.HandBackPartialBuffer();
  const uint64_t start = clock.Now();

  DumpHeader header{};
  DumpBlock block{};
  DumpStatus status = DUMP_OK;
  Messages expected = c.messages;
  switch (c.op) {
    case Receive::kHeader:
      status = endpoint.ReadHeader(&header);
      // ReadHeader shows its prompt before it waits, so the prompt comes first even in the cases
      // that fail. The table leaves it out of its rows.
      expected.insert(expected.begin(), kGetPromptText);
      break;
    case Receive::kBlock:
      status = endpoint.ReadBlock(&block);
      break;
    // For a source, Close is the step that waits for the sampler's end message, so its status
    // tells whether that message came.
    case Receive::kEnd:
      status = endpoint.Close();
      break;
  }
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(ui.Messages(), expected);
  EXPECT_EQ(cable.BytesFromHost(), Acks(c.acks)) << HexDump(cable.BytesFromHost());
  // A message cut short costs one wait, not one for every byte it still owed.
  EXPECT_LE(clock.Now() - start, 30000u);
  // A refused block may be partly filled, so its contents are compared only after success.
  if (c.op == Receive::kBlock && status == DUMP_OK) {
    EXPECT_EQ(block.bytes, PatternBlock().bytes);
  }
}

const DumpBlock kBlock = PatternBlock();
// Built from kBlock, so it must stay below it: objects at namespace scope in one file are
// initialized in the order they are defined.
const Bytes kBlockMessages = Joined(BlockMessages(kBlock));
// Command 0x73 is one the endpoint knows but does not want here: it fails the operation without a
// message. The 0x75 of kUnknown fails it too, but the user is also told of an unexpected message.
const Bytes kCommand73 = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x73, 0x01, 0x02, 0xF7};
const Bytes kUnknown = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x75, 0xF7};

// The stray-byte cases fix how far the search for 0xF0 goes: after 57 strays it is the 58th byte
// and is found, after 58 it is not. Bytes 1 to 4 of a message are not compared, so another maker's
// header passes. TimeOutInsideData feeds one whole message of 136 bytes, which is acknowledged,
// and 40 bytes of the second. EndWithExtraBytes has 14 strays and 0xF7 after the command.
INSTANTIATE_TEST_SUITE_P(
    WireCases, ReceiveTest,
    ::testing::Values(
        ReceiveCase{"Header", Receive::kHeader, kVoiceHeader, false, DUMP_OK, {}, 1},
        ReceiveCase{"HeaderAfter57StrayBytes",
                    Receive::kHeader,
                    Concat({Stray(57), kVoiceHeader}),
                    false,
                    DUMP_OK,
                    {},
                    1},
        ReceiveCase{"HeaderAfter58StrayBytes",
                    Receive::kHeader,
                    Concat({Stray(58), kVoiceHeader}),
                    false,
                    DUMP_FAILED,
                    {},
                    0},
        ReceiveCase{"HeaderFromAnyMakerAndAddress",
                    Receive::kHeader,
                    {0xF0, 0x43, 0x10, 0x7F, 0x01, 0x70, 0x01, 0, 1, 0, 0, 0, 0, 0x7F, 0x7F, 0xF7},
                    false,
                    DUMP_OK,
                    {},
                    1},
        ReceiveCase{"Command73ForHeader",
                    Receive::kHeader,
                    Concat({kCommand73, kVoiceHeader}),
                    false,
                    DUMP_FAILED,
                    {},
                    0},
        ReceiveCase{"AckForHeader", Receive::kHeader, kAck, false, DUMP_FAILED, {}, 0},
        ReceiveCase{"UnknownCommandForHeader",
                    Receive::kHeader,
                    kUnknown,
                    false,
                    DUMP_FAILED,
                    {kUnexpectedMessageText},
                    0},
        ReceiveCase{
            "NoHeader", Receive::kHeader, {}, false, DUMP_FAILED, {"Time out, try again"}, 0},
        ReceiveCase{"TimeOutAtTheCommandByte",
                    Receive::kHeader,
                    {0xF0, 0x44, 0x02, 0x00, 0x70},
                    true,
                    DUMP_FAILED,
                    {"Time out, try again", kUnexpectedMessageText},
                    0},
        ReceiveCase{"TimeOutInTheHeaderBody",
                    Receive::kHeader,
                    Bytes(kVoiceHeader.begin(), kVoiceHeader.begin() + 9),
                    true,
                    DUMP_FAILED,
                    {"Time out, try again"},
                    0},

        ReceiveCase{"Block", Receive::kBlock, kBlockMessages, false, DUMP_OK, {}, 16},
        ReceiveCase{
            "BlockWithStrayBytesBetween",
            Receive::kBlock,
            Joined({Stray(30), Joined(BlockMessages(kBlock, 9,
                                                    [](const uint8_t* b) {
                                                      // The longest gap the search still crosses, this
                                                      // time in the middle of a block, so the search limit
                                                      // starts afresh for each message.
                                                      return Concat({Stray(57), DataMessage(b)});
                                                    }))}),
            false,
            DUMP_OK,
            {},
            16},
        ReceiveCase{"WrongEndByte",
                    Receive::kBlock,
                    Joined(BlockMessages(kBlock, 5,
                                         [](const uint8_t* b) { return DataMessage(b, 0, 0x7E); })),
                    false,
                    DUMP_FAILED,
                    {kDataErrorText},
                    5},
        ReceiveCase{
            "WrongChecksum",
            Receive::kBlock,
            Joined(BlockMessages(kBlock, 0, [](const uint8_t* b) { return DataMessage(b, 1); })),
            false,
            DUMP_FAILED,
            {kChecksumErrorText},
            0},
        ReceiveCase{"WrongEndByteAndChecksum",
                    Receive::kBlock,
                    Joined(BlockMessages(kBlock, 15,
                                         [](const uint8_t* b) {
                                           // Both faults are in one message and only the data
                                           // error is expected, so the end byte decides before the
                                           // checksum. This is the last message, with nothing
                                           // after it to complete a buffer, so an extra 0xF7 makes
                                           // the cable hand over the bytes.
                                           return Concat({DataMessage(b, 3, 0x00), {0xF7}});
                                         })),
                    false,
                    DUMP_FAILED,
                    {kDataErrorText},
                    15},
        ReceiveCase{"HeaderForData",
                    Receive::kBlock,
                    kVoiceHeader,
                    false,
                    DUMP_FAILED,
                    {kTransferProblemText},
                    0},
        ReceiveCase{"UnknownCommandForData",
                    Receive::kBlock,
                    kUnknown,
                    false,
                    DUMP_FAILED,
                    {kUnexpectedMessageText, kTransferProblemText},
                    0},
        ReceiveCase{"NoData",
                    Receive::kBlock,
                    {},
                    false,
                    DUMP_FAILED,
                    {"Time out, try again", kTransferProblemText},
                    0},
        ReceiveCase{"TimeOutInsideData",
                    Receive::kBlock,
                    Bytes(kBlockMessages.begin(), kBlockMessages.begin() + 136 + 40),
                    true,
                    DUMP_FAILED,
                    {"Time out, try again", kDataErrorText},
                    1},

        ReceiveCase{"End", Receive::kEnd, kEnd, false, DUMP_OK, {}, 0},
        ReceiveCase{"EndWithExtraBytes",
                    Receive::kEnd,
                    Concat({Bytes(kEnd.begin(), kEnd.end() - 1), Stray(14), {0xF7}}),
                    false,
                    DUMP_OK,
                    {},
                    0},
        ReceiveCase{"AckForEnd", Receive::kEnd, kAck, false, DUMP_FAILED, {}, 0},
        ReceiveCase{"DataForEnd",
                    Receive::kEnd,
                    DataMessage(kBlock.bytes.data()),
                    false,
                    DUMP_FAILED,
                    {},
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// A data message that a status byte cuts short can never be whole: the block fails at once with
// the data error and a note that says what came, without waiting for the time limit.
struct CutCase {
  const char* name;
  // Only the first of these has to be a status byte, 0x80 or above. In NoteOn the 0x3C and 0x40
  // after it are plain data bytes, and the note names 0x90 alone.
  Bytes inserted;  // after 37 of the message's body bytes
  bool cut;        // the rest of the message is left out
  // The exact text of the note. Its 129 counts the 128 nibble bytes and the checksum, without the
  // six lead bytes or the 0xF7.
  const char* note;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

class CutMessageTest : public MidiFixture, public ::testing::WithParamInterface<CutCase> {};

// Message 2 of the block is the damaged one. The messages after it are fed as well, so bytes are
// there to be read and the failure has to come from the status byte, not from a lack of input.
TEST_P(CutMessageTest, ADataMessageCutShortByAStatusByteFailsAtOnce) {
  const CutCase& c = GetParam();
  const std::vector<Bytes> messages = BlockMessages(kBlock, 2, [&c](const uint8_t* b) {
    const Bytes whole = DataMessage(b);
    constexpr std::ptrdiff_t kAt = 6 + 37;  // F0 44 02 00 70 74, then 37 body bytes
    // Room made first: GCC 12 at -O3 warns falsely (-Warray-bounds) of the insert otherwise.
    Bytes changed;
    changed.reserve(whole.size() + c.inserted.size());
    changed.assign(whole.begin(), whole.begin() + kAt);
    changed.insert(changed.end(), c.inserted.begin(), c.inserted.end());
    // When `cut` is false the rest of the message follows the inserted bytes, so the cable carries
    // all of its bytes and the block must be refused all the same.
    if (!c.cut)
      changed.insert(changed.end(), whole.begin() + kAt, whole.end());
    return changed;
  });
  CMidiEndpoint endpoint(EndpointRole::kSource, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  Feed(Joined(messages));
  const uint64_t start = clock.Now();
  DumpBlock got{};
  EXPECT_EQ(endpoint.ReadBlock(&got), DUMP_FAILED);
  // The simulated clock has not moved at all: the endpoint gave up without a single timed wait.
  EXPECT_EQ(clock.Now(), start);
  // Messages and notes are recorded apart: the user sees one short error, and the details go to
  // the note.
  EXPECT_EQ(ui.Messages(), Messages{kDataErrorText});
  EXPECT_EQ(ui.Notes(), std::vector<std::string>{c.note});
  // The two messages before it were acknowledged, and nothing after.
  EXPECT_EQ(cable.BytesFromHost(), Acks(2)) << HexDump(cable.BytesFromHost());
}

// EndByte stops the message with its own end byte, so the note blames the sender alone. The other
// two insert a status byte that another device might have sent, and their note gives both
// explanations.
INSTANTIATE_TEST_SUITE_P(
    StatusBytes, CutMessageTest,
    ::testing::Values(
        CutCase{"EndByte",
                {0xF7},
                true,
                "a data message ended after 37 of its 129 bytes: the sender cut it short"},
        CutCase{"NoteOn",
                {0x90, 0x3C, 0x40},
                false,
                "a data message held the status byte 0x90 (a note-on) after 37 of its 129 bytes: "
                "something else sends on this MIDI input (a keyboard, a sequencer, a MIDI thru), "
                "or the sender cut the message short"},
        CutCase{"MessageStart",
                {0xF0},
                false,
                "a data message held the status byte 0xF0 (the start of another System Exclusive "
                "message) after 37 of its 129 bytes: something else sends on this MIDI input (a "
                "keyboard, a sequencer, a MIDI thru), or the sender cut the message short"}),
    [](const auto& info) { return std::string(info.param.name); });

// A data message whose nibble bytes carry more than four bits: each byte is the low byte of
// 16 * second + first, as the bytes come, not of the nibbles masked.
using ReceiveDataTest = MidiFixture;

TEST_F(ReceiveDataTest, DataNibblesAreAddedAsTheyCome) {
  Bytes nibbles(128, 0);
  nibbles[0] = 0x1A;  // first of byte 0
  nibbles[1] = 0x02;  // second of byte 0: 0x20 + 0x1A = 0x3A
  nibbles[2] = 0x05;
  nibbles[3] = 0x1F;  // byte 1: 0x1F0 + 0x05 kept to 8 bits: 0xF5
  unsigned sum = 0;
  for (uint8_t b : nibbles)
    sum += b;
  // The checksum brings the body's sum to a multiple of 128. Here the nibbles add up to 0x1A +
  // 0x02 + 0x05 + 0x1F = 64, so it is (0 - 64) & 0x7F = 0x40. The subtraction is unsigned, so
  // wrapping below zero is well defined.
  Bytes message = Concat({{0xF0, 0x44, 0x02, 0x00, 0x70, 0x74},
                          nibbles,
                          {static_cast<uint8_t>((0u - sum) & 0x7F), 0xF7}});
  // The other fifteen messages carry zeros. They are needed because ReadBlock succeeds only with
  // all sixteen.
  std::vector<Bytes> messages(16, DataMessage(Bytes(64, 0).data()));
  messages[0] = message;
  Bytes all;
  for (const Bytes& m : messages)
    all.insert(all.end(), m.begin(), m.end());
  CMidiEndpoint endpoint(EndpointRole::kSource, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  Feed(all);
  DumpBlock block{};
  ASSERT_EQ(endpoint.ReadBlock(&block), DUMP_OK) << ::testing::PrintToString(ui.Messages());
  EXPECT_EQ(block.bytes[0], 0x3A);
  EXPECT_EQ(block.bytes[1], 0xF5);
  // The bit dropped from 0x1F5 must not carry over into the next byte.
  EXPECT_EQ(block.bytes[2], 0x00);
}

// One row of the header table: the body as it comes on the wire, then the value expected in each
// field. `totalBlocks` is not in the body; the endpoint works it out from the type and the counts.
struct HeaderBodyCase {
  const char* name;
  Bytes body;
  uint8_t dataType, bankCount, voiceCount;
  uint16_t waveBlocks, totalBlocks;
  uint8_t nb, nv;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const HeaderBodyCase& c, std::ostream* os) {
  *os << c.name;
}

class HeaderBodyTest : public MidiFixture, public ::testing::WithParamInterface<HeaderBodyCase> {};

// The fields are checked after a refusal too: a header that announces no blocks still fills them
// in before ReadHeader fails.
TEST_P(HeaderBodyTest, FillsTheFieldsAndCountsTheBlocks) {
  const HeaderBodyCase& c = GetParam();
  SCOPED_TRACE("body: " + HexDump(c.body));
  CMidiEndpoint endpoint(EndpointRole::kSource, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  Feed(HeaderMessage(c.body));
  DumpHeader h{};
  // A header of no blocks announces nothing to save: it is refused, not acknowledged.
  const bool none = c.totalBlocks == 0;
  ASSERT_EQ(endpoint.ReadHeader(&h), none ? DUMP_FAILED : DUMP_OK);
  // Looking at the last event also fixes the order: an accepted header adds nothing after the
  // prompt, while a refused one ends with the note.
  EXPECT_EQ(ui.Events().back(), none ? std::string("note:") + kNoBlockSentText
                                     : "message:" + std::string(kGetPromptText));
  EXPECT_EQ(cable.BytesFromHost(), none ? Bytes{} : kAck) << HexDump(cable.BytesFromHost());
  EXPECT_EQ(h.dataType, c.dataType);
  EXPECT_EQ(h.bankCount, c.bankCount);
  EXPECT_EQ(h.voiceCount, c.voiceCount);
  EXPECT_EQ(h.waveBlocks, c.waveBlocks);
  EXPECT_EQ(h.totalBlocks, c.totalBlocks);
  EXPECT_EQ(h.nb, c.nb);
  EXPECT_EQ(h.nv, c.nv);
}

// Except for type 3, which is one block whatever its counts, the total is wave blocks plus banks
// plus one block for every four voices or part of four. NibblesLowFirst has wave nibbles A, 0, 1,
// 0, which make 0x010A = 266; with 2 banks and 2 blocks for 5 voices that is 270.
// NibblesAddedUnmasked gives 0x1F + 16 * 1 = 47. In CountKeptTo16Bits, 0xFFFF + 1 wraps to 0, so
// the header is refused.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HeaderBodyTest,
    ::testing::Values(
        HeaderBodyCase{"NoVoices", {1, 0, 0, 0, 0, 0, 0, 9, 8}, 1, 0, 0, 0, 0, 9, 8},
        HeaderBodyCase{"OneVoice", {1, 0, 1, 0, 0, 0, 0, 9, 8}, 1, 0, 1, 0, 1, 9, 8},
        HeaderBodyCase{"FourVoices", {1, 0, 4, 0, 0, 0, 0, 9, 8}, 1, 0, 4, 0, 1, 9, 8},
        HeaderBodyCase{"FiveVoices", {1, 0, 5, 0, 0, 0, 0, 9, 8}, 1, 0, 5, 0, 2, 9, 8},
        HeaderBodyCase{"255Voices", {0, 0, 255, 0, 0, 0, 0, 9, 8}, 0, 0, 255, 0, 64, 9, 8},
        HeaderBodyCase{"NibblesLowFirst",
                       {0, 2, 5, 0x0A, 0x00, 0x01, 0x00, 0x7F, 0x7F},
                       0,
                       2,
                       5,
                       266,
                       270,
                       0x7F,
                       0x7F},
        HeaderBodyCase{
            "NibblesAddedUnmasked", {2, 0, 0, 0x1F, 0x01, 0, 0, 0, 0}, 2, 0, 0, 47, 47, 0, 0},
        HeaderBodyCase{
            "CountKeptTo16Bits", {0, 1, 0, 0x0F, 0x0F, 0x0F, 0x0F, 0, 0}, 0, 1, 0, 0xFFFF, 0, 0, 0},
        HeaderBodyCase{"EffectIsOneBlock", {3, 2, 5, 0x0A, 0, 0, 0, 0, 0}, 3, 2, 5, 10, 1, 0, 0},
        HeaderBodyCase{"BodyEndingEarly", {2, 3}, 2, 3, 0, 0, 3, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sending ------------------------------------------------------------------------------

DumpHeader SentHeader() {
  DumpHeader h{};
  h.dataType = 1;
  h.bankCount = 2;
  h.voiceCount = 5;
  // Four different nibbles, so a wrong order shows: the message must carry them lowest first, as
  // 04 03 02 01.
  h.waveBlocks = 0x1234;
  h.totalBlocks = 0x4321;  // never sent
  // The 3 and 4 do not go out either: the body of the expected message ends in 7F 7F.
  h.nb = 3;
  h.nv = 4;
  return h;
}

using SendTest = MidiFixture;

TEST_F(SendTest, HeaderGoesOutASecondAfterTheAnnouncementIsAcknowledged) {
  CMidiEndpoint endpoint(EndpointRole::kDestination, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  // The peer answers each message it gets with the next queued reply. Both are queued beforehand
  // because WriteHeader returns only after it has waited for the two of them.
  peer.AddReply(kAck);
  peer.AddReply(kAck);
  EXPECT_EQ(endpoint.WriteHeader(SentHeader()), DUMP_OK);
  ASSERT_EQ(peer.messages.size(), 2u);
  EXPECT_EQ(peer.messages[0], FromHex("F0 44 02 00 70 7F 7F 7F 01 01 F7"))
      << HexDump(peer.messages[0]);
  EXPECT_EQ(peer.messages[1], FromHex("F0 44 02 00 70 70 01 02 05 04 03 02 01 7F 7F F7"))
      << HexDump(peer.messages[1]);
  // The announcement's acknowledgement is read the moment it is sent on this cable.
  EXPECT_EQ(peer.arrivalMs[1] - peer.arrivalMs[0], 1000u);
  EXPECT_EQ(ui.Messages(), Messages{kSendPromptText});
}

// The sampler takes its time to acknowledge the announcement: the pause is counted from the
// acknowledgement, not from the announcement.
TEST_F(SendTest, ThePauseBeforeTheHeaderRunsFromTheAcknowledgement) {
  CMidiEndpoint endpoint(EndpointRole::kDestination, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  // The empty reply still uses up a turn; without it the next acknowledgement would answer the
  // announcement instead of the header.
  peer.AddReply({});  // the announcement's acknowledgement comes 700 ms later, below
  peer.AddReply(kAck);
  bool acknowledged = false;
  // Runs when the endpoint sleeps on the simulated clock. The first sleep is the wait for the
  // acknowledgement, which is delivered here after 700 ms. The pause before the header sleeps as
  // well, so the flag keeps later calls from feeding a second one.
  clock.onSleep = [&](uint64_t) {
    if (acknowledged)
      return;
    acknowledged = true;
    clock.Advance(700);
    Feed(kAck);
  };
  EXPECT_EQ(endpoint.WriteHeader(SentHeader()), DUMP_OK);
  ASSERT_EQ(peer.messages.size(), 2u);
  // 700 ms until the acknowledgement plus the full 1000 ms pause. A pause counted from the
  // announcement would give 1000.
  EXPECT_EQ(peer.arrivalMs[1] - peer.arrivalMs[0], 1700u);
}

// The one send test here that really waits, so it takes at least a second. It checks only the
// lower bound, because a busy machine may wake later.
TEST_F(SendTest, ThePauseLastsASecondOnTheRealClock) {
  const TransferContext realClock = DeviceZeroContext(DefaultSteadyClock());
  CMidiEndpoint endpoint(EndpointRole::kDestination, realClock);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  peer.AddReply(kAck);
  peer.AddReply(kAck);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(endpoint.WriteHeader(SentHeader()), DUMP_OK);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(peer.messages.size(), 2u);
}

struct AckCase {
  const char* name;
  Bytes reply;  // to the announcement; the header is acknowledged plainly
  DumpStatus status;
  Messages messages;  // after the prompt
  // A failed case can still have 2 here: the header went out and its own acknowledgement was not
  // found.
  size_t sent;        // messages that went out: the announcement, and the header if it got there
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AckCase& c, std::ostream* os) {
  *os << c.name;
}

class AckTest : public MidiFixture, public ::testing::WithParamInterface<AckCase> {};

// The second reply is for the header and stays unused when the first one is refused, since
// WriteHeader then stops before sending it.
TEST_P(AckTest, WriteHeaderTakesOnlyAnAcknowledgement) {
  const AckCase& c = GetParam();
  SCOPED_TRACE("reply: " + HexDump(c.reply));
  CMidiEndpoint endpoint(EndpointRole::kDestination, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  peer.AddReply(c.reply);
  peer.AddReply(kAck);
  EXPECT_EQ(endpoint.WriteHeader(SentHeader()), c.status);
  Messages expected = c.messages;
  expected.insert(expected.begin(), kSendPromptText);
  EXPECT_EQ(ui.Messages(), expected);
  EXPECT_EQ(peer.messages.size(), c.sent);
}

// Moves the 0xF7 behind the strays, so the tail after the command byte is strayBytes + 1 long.
Bytes AckWithTail(size_t strayBytes) {
  return Concat({Bytes(kAck.begin(), kAck.end() - 1), Stray(strayBytes), {0xF7}});
}

// With 15 + 56 strays, 72 bytes follow the command. After 15 are consumed, 57 are left, and the
// 0xF0 of the header's acknowledgement is the 58th byte, just within the search. One stray more
// pushes it out of reach, and the header fails although it was sent.
INSTANTIATE_TEST_SUITE_P(
    Replies, AckTest,
    ::testing::Values(
        AckCase{"Ack", kAck, DUMP_OK, {}, 2},
        AckCase{"AckFromAnotherMaker", FromHex("F0 43 10 7F 01 72 F7"), DUMP_OK, {}, 2},
        AckCase{"AckWithExtraBytes", AckWithTail(5), DUMP_OK, {}, 2},
        // 15 bytes after the command are consumed; the next wait skips the rest in its search.
        AckCase{"TailThatTheNextSearchCanSkip", AckWithTail(15 + 56), DUMP_OK, {}, 2},
        AckCase{"TailTooLongForTheNextSearch", AckWithTail(15 + 57), DUMP_FAILED, {}, 2},
        AckCase{"Command73", FromHex("F0 44 02 00 70 73 F7"), DUMP_FAILED, {}, 1},
        AckCase{"EndMessage", kEnd, DUMP_FAILED, {}, 1},
        AckCase{"UnknownCommand",
                FromHex("F0 44 02 00 70 10 F7"),
                DUMP_FAILED,
                {kUnexpectedMessageText},
                1},
        AckCase{"Nothing", {}, DUMP_FAILED, {"Time out, try again"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The two literal checks are worked out by hand and do not lean on DataMessage, which builds the
// expected stream for the full comparison.
TEST_F(SendTest, ABlockGoesAsSixteenChecksummedMessagesOfNibbles) {
  DumpBlock block{};
  for (int i = 0; i < 10; ++i)
    block.bytes[i] = 0xFF;  // message 0: nibbles adding up to 300
  block.bytes[64] = 0xA5;   // message 1 starts with 0xA5
  for (size_t i = 128; i < kDumpBlockSize; ++i)
    block.bytes[i] = static_cast<uint8_t>(i);

  CMidiEndpoint endpoint(EndpointRole::kDestination, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  for (int i = 0; i < 16; ++i)
    peer.AddReply(kAck);
  EXPECT_EQ(endpoint.WriteBlock(&block), DUMP_OK);
  ASSERT_EQ(peer.messages.size(), 16u);
  // Index 134 is the checksum, after 6 lead bytes and 128 nibbles. Ten bytes of 0xFF give twenty
  // nibbles of 15, together 300, and (0 - 300) & 0x7F = 84 = 0x54.
  EXPECT_EQ(peer.messages[0][134], 0x54) << HexDump(peer.messages[0]);
  // Each byte goes out low nibble first, so 0xA5 becomes 05 0A.
  EXPECT_EQ(Bytes(peer.messages[1].begin() + 6, peer.messages[1].begin() + 8), FromHex("05 0A"));
  EXPECT_EQ(Joined(peer.messages), Joined(BlockMessages(block))) << HexDump(Joined(peer.messages));
  EXPECT_TRUE(ui.Messages().empty());
}

// Three messages are acknowledged and the fourth gets the case's reply, so exactly four may go
// out.
TEST_F(SendTest, ABlockStopsAtTheFirstReplyThatIsNotAnAcknowledgement) {
  struct Case {
    const char* name;
    Bytes reply;
    Messages messages;
  };
  for (const Case& c : {Case{"Command73", FromHex("F0 44 02 00 70 73 F7"), {}},
                        Case{"Nothing", {}, {"Time out, try again"}}}) {
    SCOPED_TRACE(c.name);
    // Both cases share the fixture, so what the previous one recorded is cleared first. The reply
    // queue needs no clearing: each case queues four replies and its four messages use them up.
    ui.ClearEvents();
    peer.messages.clear();
    CMidiEndpoint endpoint(EndpointRole::kDestination, context);
    ASSERT_EQ(endpoint.Open(), DUMP_OK);
    for (int i = 0; i < 3; ++i)
      peer.AddReply(kAck);
    peer.AddReply(c.reply);
    DumpBlock block = PatternBlock();
    EXPECT_EQ(endpoint.WriteBlock(&block), DUMP_FAILED);
    EXPECT_EQ(peer.messages.size(), 4u);
    EXPECT_EQ(ui.Messages(), c.messages);
  }
}

// The inner scope destroys the first endpoint before the second one opens the same devices.
TEST_F(SendTest, CloseAsDestinationSendsTheEndAndFailsWhenItDidNotGoOut) {
  {
    CMidiEndpoint endpoint(EndpointRole::kDestination, context);
    ASSERT_EQ(endpoint.Open(), DUMP_OK);
    EXPECT_EQ(endpoint.Close(), DUMP_OK);
    EXPECT_EQ(cable.BytesFromHost(), kEnd) << HexDump(cable.BytesFromHost());
  }
  CMidiEndpoint endpoint(EndpointRole::kDestination, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  // Set after Open, so that it is the sending of the end message that fails.
  faults.FailCall(MidiCall::kOutLongMsg, MIDI_ERR_GONE);
  EXPECT_EQ(endpoint.Close(), DUMP_FAILED);
  EXPECT_EQ(ui.Messages(), Messages{OutErrorText(MIDI_ERR_GONE)});
}

// WriteHeader does not stop at the failed send itself. It goes on to wait for a reply, none comes
// because the peer received nothing, and the time-out makes it fail. The user therefore sees the
// device error first and the time-out after it.
TEST_F(SendTest, AFailedSendIsNoticedByTheWaitForItsReply) {
  CMidiEndpoint endpoint(EndpointRole::kDestination, context);
  ASSERT_EQ(endpoint.Open(), DUMP_OK);
  faults.FailCall(MidiCall::kOutLongMsg, MIDI_ERR_GONE);
  EXPECT_EQ(endpoint.WriteHeader(SentHeader()), DUMP_FAILED);
  EXPECT_EQ(ui.Messages(),
            (Messages{kSendPromptText, OutErrorText(MIDI_ERR_GONE), "Time out, try again"}));
}

}  // namespace
