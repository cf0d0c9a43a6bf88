// The sampler's side of the dump protocol. An independent copy of the protocol on purpose (see
// simulated_sampler.h): nothing here comes from the program's midi/.
#include "sim/simulated_sampler.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <utility>

#include "sim/sim_block_file.h"

namespace {

constexpr uint8_t kStart = 0xF0;
constexpr uint8_t kEnd = 0xF7;
constexpr uint8_t kCmdHeader = 0x70;
constexpr uint8_t kCmdEnd = 0x71;
constexpr uint8_t kCmdAck = 0x72;
constexpr uint8_t kCmdData = 0x74;
constexpr uint8_t kCmdAnnounce = 0x7F;
// F0, four address bytes, the command, F7.
constexpr size_t kShortestMessage = 7;
constexpr size_t kHeaderMessageLength = 16;
constexpr size_t kDataMessageLength = 136;
constexpr size_t kDataBytesPerMessage = 64;
constexpr size_t kMessagesPerBlock = 16;
// A host message longer than this is garbage; it is dropped rather than held on to.
constexpr size_t kLongestMessage = 1024;

// Leaves the message open: the caller adds any payload and the end byte. The command lands at
// index 5, where the handlers read it.
std::vector<uint8_t> Frame(uint8_t command) {
  return {kStart, 0x44, 0x02, 0x00, 0x70, command};
}

std::vector<uint8_t> ShortMessage(uint8_t command) {
  std::vector<uint8_t> m = Frame(command);
  m.push_back(kEnd);
  return m;
}

// One block for every four voices, rounded up, then the banks and the wave blocks: 5 voices, 2
// banks and 10 wave blocks give 2 + 2 + 10 = 14. An effect dump counts as one block whatever its
// other fields say.
uint16_t TotalBlocksOf(const DumpHeader& h) {
  if (h.dataType == kDataTypeEffect)
    return 1;
  return static_cast<uint16_t>((h.voiceCount + 3) / 4 + h.bankCount + h.waveBlocks);
}

}  // namespace

SimulatedSampler::SimulatedSampler(SamplerLink* link) : m_link(link) {}

// With this off, incoming blocks are still checked and counted, but the finished dump is recorded
// with its header alone.
void SimulatedSampler::SetKeepsReceivedBlocks(bool keeps) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_keepsReceivedBlocks = keeps;
}

void SimulatedSampler::SetKeepsLastReceivedInFile(bool inFile) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_keepsLastReceivedInFile = inFile;
}

void SimulatedSampler::SetDumpToSend(SimDump dump) {
  SetDumpToSend(std::make_shared<const SimDump>(std::move(dump)));
}

// Meant for between Gets: a running Get looks at m_dumpToSend again for every message, so a new
// dump would take over part-way through.
void SimulatedSampler::SetDumpToSend(std::shared_ptr<const SimDump> dump) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_dumpToSend = std::move(dump);
}

// The fault stays set after it has struck. Message numbers restart with each transfer, so it
// strikes again in the next one until it is replaced.
void SimulatedSampler::SetFault(SimFaultSpec fault) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_fault = fault;
}

SimState SimulatedSampler::State() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_state;
}

// Done and failed count as idle too. The lock is taken inside State(), because m_mutex cannot be
// locked twice by one thread.
bool SimulatedSampler::Idle() const {
  const SimState s = State();
  return s != SimState::kGetRunning && s != SimState::kSendRunning;
}

std::string SimulatedSampler::FailureReason() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_failure;
}

bool SimulatedSampler::WaitUntilIdle(uint64_t timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The condition is checked before waiting, so a transfer that has already ended returns at once;
  // false means the time ran out.
  return m_idleCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
    return m_state != SimState::kGetRunning && m_state != SimState::kSendRunning;
  });
}

std::vector<SimDump> SimulatedSampler::ReceivedDumps() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<SimDump> dumps;
  for (const auto& dump : m_received) {
    dumps.push_back(*dump);
    // Blocks kept in a file are read back: a copy holds them as they travelled.
    if (dump->file) {
      SimDump& copy = dumps.back();
      // BlockCount and BlockAt prefer the file to the vector, so the copy must let go of it for
      // its own blocks to count. The reads below go through the stored dump, which still has the
      // file.
      copy.file = nullptr;
      copy.blocks.resize(dump->BlockCount());
      for (size_t i = 0; i < copy.blocks.size(); ++i)
        dump->BlockAt(i, copy.blocks[i]);
    }
  }
  return dumps;
}

std::vector<DumpHeader> SimulatedSampler::ReceivedHeaders() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<DumpHeader> headers;
  for (const auto& dump : m_received)
    headers.push_back(dump->header);
  return headers;
}

// The caller shares ownership, so the dump stays whole after ClearReceived or the arrival of
// another dump.
std::shared_ptr<const SimDump> SimulatedSampler::LastReceived() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received.empty() ? nullptr : m_received.back();
}

void SimulatedSampler::ClearReceived() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_received.clear();
}

// Called with m_mutex held, like Fail and the message handlers below.
void SimulatedSampler::SetState(SimState state) {
  m_state = state;
  m_idleCv.notify_all();
}

// Sends nothing to the host, which only notices that no answer comes.
void SimulatedSampler::Fail(std::string reason) {
  m_failure = std::move(reason);
  SetState(SimState::kFailed);
}

// Sends only the header; each acknowledgement from the host then draws out one more message.
// Refused when there is no dump or a transfer is running.
bool SimulatedSampler::StartGet() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_dumpToSend || m_state == SimState::kGetRunning || m_state == SimState::kSendRunning)
    return false;
  m_sentIndex = 0;
  m_silenced = false;
  m_getMessage = 0;
  // Matches no block number, so the first data message loads block 0 instead of reusing what an
  // earlier Get left in m_getBlock.
  m_getBlockIndex = SIZE_MAX;
  m_failure.clear();
  SetState(SimState::kGetRunning);

  const DumpHeader& h = m_dumpToSend->header;
  std::vector<uint8_t> m = Frame(kCmdHeader);
  // The wave block count travels as four nibbles, lowest first: 300 is 0x012C and goes out as 0C
  // 02 01 00.
  m.insert(m.end(),
           {h.dataType, h.bankCount, h.voiceCount, static_cast<uint8_t>(h.waveBlocks & 0x0F),
            static_cast<uint8_t>((h.waveBlocks >> 4) & 0x0F),
            static_cast<uint8_t>((h.waveBlocks >> 8) & 0x0F),
            static_cast<uint8_t>((h.waveBlocks >> 12) & 0x0F), h.nb, h.nv, kEnd});
  SendMessage(std::move(m), false);
  return true;
}

// Called once per acknowledgement. A dump of 2 blocks has 32 data messages, so the 33rd call sends
// the end message, and the Get is done without waiting for an answer to it.
void SimulatedSampler::SendNextGetMessage() {
  const size_t dataMessages = m_dumpToSend->BlockCount() * kMessagesPerBlock;
  if (m_getMessage >= dataMessages) {
    SendMessage(ShortMessage(kCmdEnd), false);
    // The silence fault may have struck the end message and set the failed state, which must not
    // be overwritten.
    if (m_state == SimState::kGetRunning)
      SetState(SimState::kDone);
    return;
  }
  const size_t blockIndex = m_getMessage / kMessagesPerBlock;
  // Sixteen messages in a row share a block, so it is fetched once and kept in m_getBlock.
  if (blockIndex != m_getBlockIndex) {
    if (!m_dumpToSend->BlockAt(blockIndex, m_getBlock)) {
      Fail("the dump file could not be read at block " + std::to_string(blockIndex));
      return;
    }
    m_getBlockIndex = blockIndex;
  }
  const DumpBlock& block = m_getBlock;
  // Message 37, for example, is in block 2 at offset 5 * 64 = 320.
  const size_t offset = (m_getMessage % kMessagesPerBlock) * kDataBytesPerMessage;
  ++m_getMessage;

  std::vector<uint8_t> m = Frame(kCmdData);
  uint8_t sum = 0;
  // Splitting each byte into nibbles keeps the payload clear of the frame bytes: 0xF7 travels as
  // 07 0F.
  for (size_t i = 0; i < kDataBytesPerMessage; ++i) {
    const uint8_t value = block.bytes[offset + i];
    const uint8_t low = value & 0x0F;
    const uint8_t high = value >> 4;
    m.push_back(low);
    m.push_back(high);
    sum = static_cast<uint8_t>(sum + low + high);
  }
  // Makes the nibbles and the checksum add up to a multiple of 128: a sum of 5 gives 0x7B, and 5 +
  // 123 = 128. The sum may wrap at 256, since that is itself a multiple of 128.
  m.push_back(static_cast<uint8_t>(-sum) & 0x7F);
  m.push_back(kEnd);
  SendMessage(std::move(m), true);
}

// Runs with m_mutex held, so a link must not call back into the sampler from SendToHost on the
// same thread. Messages are numbered from 0 in each transfer, even those not sent: in a Get, 0 is
// the header and 1 the first data message; in a Send, 0 answers the announcement and 1 the header.
void SimulatedSampler::SendMessage(std::vector<uint8_t> message, bool isData) {
  const int index = m_sentIndex++;
  if (m_silenced || !m_link)
    return;
  if (m_fault.fault != SimFault::kNone && index == m_fault.messageIndex) {
    switch (m_fault.fault) {
      case SimFault::kNone:
        break;
      // The message keeps its number but never leaves, and the state stays as it is, so the
      // transfer hangs until something else ends it. This holds for any message, not just an
      // acknowledgement.
      case SimFault::kMissingAck:
        return;
      // Only data messages carry a checksum, just before the end byte; others go out unchanged.
      case SimFault::kWrongChecksum:
        if (isData)
          message[message.size() - 2] = (message[message.size() - 2] + 1) & 0x7F;
        break;
      // The real end byte still follows, so the message is framed but one byte too long.
      case SimFault::kWrongEndByte:
        message.back() = 0x7E;
        message.push_back(kEnd);
        break;
      case SimFault::kStrayBytes: {
        std::vector<uint8_t> stray;
        // The mask keeps the stray bytes below 0x80, so none can pass for a frame byte; they begin
        // 5, 42, 79, 116, 25.
        for (int i = 0; i < m_fault.strayByteCount; ++i)
          stray.push_back(static_cast<uint8_t>((i * 37 + 5) & 0x7F));
        message.insert(message.begin(), stray.begin(), stray.end());
        break;
      }
      case SimFault::kCommand73:
        message = ShortMessage(0x73);
        break;
      case SimFault::kUnknownCommand:
        message = ShortMessage(0x75);
        break;
      case SimFault::kOtherManufacturer:
        message[1] = 0x43;
        break;
      // A data message of 136 bytes becomes 68 and an end byte, so it is properly closed but too
      // short.
      case SimFault::kCutShort:
        message.resize(message.size() / 2);
        message.push_back(kEnd);
        break;
      case SimFault::kNoteOnInside: {
        const uint8_t noteOn[] = {0x90, 0x3C, 0x40};
        const auto middle = message.begin() + static_cast<std::ptrdiff_t>(message.size() / 2);
        message.insert(middle, std::begin(noteOn), std::end(noteOn));
        break;
      }
      // Half the message goes out with no end byte. The early return keeps the shared send below
      // from sending it again, and m_silenced stops later sends as well as the handling of host
      // messages.
      case SimFault::kSilence:
        message.resize(message.size() / 2);
        m_silenced = true;
        m_link->SendToHost(message.data(), message.size());
        Fail("fell silent part-way through message " + std::to_string(index));
        return;
    }
  }
  m_link->SendToHost(message.data(), message.size());
}

// The partial message lives in members, so a message may arrive split over several calls, and one
// call may hold several messages. Bytes outside a frame are skipped.
void SimulatedSampler::OnBytesFromHost(const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = data[i];
    // A start byte inside a message drops what was gathered so far and begins afresh.
    if (byte == kStart) {
      m_inMessage = true;
      m_message.assign(1, byte);
      continue;
    }
    if (!m_inMessage)
      continue;
    m_message.push_back(byte);
    if (byte == kEnd) {
      m_inMessage = false;
      HandleMessage(m_message);
    } else if (m_message.size() > kLongestMessage) {
      // The remaining bytes are skipped up to the next start byte; the transfer's state does not
      // change.
      m_inMessage = false;
    }
  }
}

void SimulatedSampler::HandleMessage(const std::vector<uint8_t>& message) {
  if (m_silenced)
    return;
  // Both handlers read index 5 without a check of their own and rely on this one.
  if (message.size() < kShortestMessage) {
    if (m_state == SimState::kGetRunning || m_state == SimState::kSendRunning)
      Fail("a message too short to hold a command");
    return;
  }
  // Every state but a running Get goes to the Send side, so an announcement is taken when idle,
  // done, failed or in the middle of a Send, while during a Get it fails the transfer.
  if (m_state == SimState::kGetRunning)
    HandleGetMessage(message);
  else
    HandleSendMessage(message);
}

void SimulatedSampler::HandleGetMessage(const std::vector<uint8_t>& message) {
  if (message[5] != kCmdAck) {
    Fail("expected an acknowledgement, got command " + std::to_string(message[5]));
    return;
  }
  SendNextGetMessage();
}

// A Send runs announcement, header, data messages, end. Each accepted message but the end is
// acknowledged, and a rejected one gets no answer.
void SimulatedSampler::HandleSendMessage(const std::vector<uint8_t>& message) {
  const uint8_t command = message[5];
  if (command == kCmdAnnounce) {
    // An announcement starts a new dump whatever came before.
    m_receiving = SimDump{};
    m_receivingFile.reset();
    m_blocksReceived = 0;
    // Stands only until the header message brings its own data type.
    m_receiving.header.dataType = message.size() > 8 ? message[8] : 0;
    m_haveHeader = false;
    m_blockBytes.clear();
    m_sentIndex = 0;
    m_silenced = false;
    m_failure.clear();
    // Must come before the acknowledgement: the silence fault can fail the transfer inside
    // SendMessage, and a later change of state would hide that.
    SetState(SimState::kSendRunning);
    SendMessage(ShortMessage(kCmdAck), false);
    return;
  }
  // After a failure the rest of the dump ends here until a new announcement, as does an
  // acknowledgement that comes after a Get's end message.
  if (m_state != SimState::kSendRunning)
    return;  // not in a dump: the sampler ignores it

  switch (command) {
    case kCmdHeader: {
      if (m_haveHeader) {
        Fail("a second header");
        return;
      }
      // The exact length makes the fixed indexes below valid.
      if (message.size() != kHeaderMessageLength) {
        Fail("a header of " + std::to_string(message.size()) + " bytes");
        return;
      }
      DumpHeader& h = m_receiving.header;
      h.dataType = message[6];
      h.bankCount = message[7];
      h.voiceCount = message[8];
      // Lowest nibble first, as in StartGet: 0C 02 01 00 gives 0x012C, or 300.
      h.SetCount(DumpHeaderCount::kWaveBlocks,
                 static_cast<uint16_t>(message[9] | (message[10] << 4) | (message[11] << 8) |
                                       (message[12] << 12)));
      h.nb = message[13];
      h.nv = message[14];
      // The message does not carry the total; it is worked out here and checked against the blocks
      // received when the end comes.
      h.SetCount(DumpHeaderCount::kTotalBlocks, TotalBlocksOf(h));
      // Room for the whole dump at once: growing a long voice block by block would hold it
      // twice over for a moment.
      if (m_keepsReceivedBlocks && m_keepsLastReceivedInFile)
        m_receivingFile = SimBlockFile::Temporary();
      // Also taken when no temporary file could be had: the blocks then stay in memory.
      if (m_keepsReceivedBlocks && !m_receivingFile)
        m_receiving.blocks.reserve(h.totalBlocks);
      m_haveHeader = true;
      SendMessage(ShortMessage(kCmdAck), false);
      return;
    }
    case kCmdData: {
      if (!m_haveHeader) {
        Fail("data before the header");
        return;
      }
      if (message.size() != kDataMessageLength) {
        Fail("a data message of " + std::to_string(message.size()) + " bytes");
        return;
      }
      unsigned sum = 0;
      // The range takes in the checksum byte itself, so a sound message adds up to a multiple of
      // 128.
      for (size_t i = 6; i < kDataMessageLength - 1; ++i)
        sum += message[i];
      if ((sum & 0x7F) != 0) {
        // Numbered from 0 over the whole dump: after 2 full blocks and 192 bytes of the third, the
        // message is 2 * 16 + 3 = 35.
        Fail("checksum error in data message " +
             std::to_string(m_blocksReceived * kMessagesPerBlock +
                            m_blockBytes.size() / kDataBytesPerMessage));
        return;
      }
      for (size_t i = 0; i < kDataBytesPerMessage; ++i)
        m_blockBytes.push_back(
            static_cast<uint8_t>(message[6 + 2 * i] | (message[7 + 2 * i] << 4)));
      // Bytes come 64 at a time, so testing for equality works only while the block size is a
      // multiple of 64.
      if (m_blockBytes.size() == kDumpBlockSize) {
        DumpBlock block;
        std::copy(m_blockBytes.begin(), m_blockBytes.end(), block.bytes.begin());
        if (m_receivingFile) {
          if (!m_receivingFile->Append(block)) {
            Fail("block " + std::to_string(m_blocksReceived) + " could not be kept");
            return;
          }
        } else if (m_keepsReceivedBlocks) {
          m_receiving.blocks.push_back(block);
        }
        // Counted even when the block is not kept, because the check at the end needs the number.
        ++m_blocksReceived;
        m_blockBytes.clear();
      }
      // Comes after the block is stored, so a block that could not be kept is never acknowledged.
      SendMessage(ShortMessage(kCmdAck), false);
      return;
    }
    case kCmdEnd:
      if (!m_haveHeader) {
        Fail("end before the header");
        return;
      }
      // Catches a block left incomplete as well as too few or too many blocks; surplus blocks are
      // not refused before this.
      if (!m_blockBytes.empty() || m_blocksReceived != m_receiving.header.totalBlocks) {
        Fail("end after " + std::to_string(m_blocksReceived) + " of " +
             std::to_string(m_receiving.header.totalBlocks) + " blocks");
        return;
      }
      // Null when the blocks were held in memory or not kept, and SimDump then turns to its
      // vector.
      m_receiving.file = std::move(m_receivingFile);
      if (m_keepsLastReceivedInFile && !m_received.empty()) {
        // The dump before keeps its header here; its blocks go once nobody else holds them.
        auto headerOnly = std::make_shared<SimDump>();
        headerOnly->header = m_received.back()->header;
        // The entry is replaced, not edited, because LastReceived hands out the same object and
        // its holders may read it without the lock.
        m_received.back() = std::move(headerOnly);
      }
      m_received.push_back(std::make_shared<const SimDump>(std::move(m_receiving)));
      m_receiving = SimDump{};
      m_haveHeader = false;
      SetState(SimState::kDone);
      return;
    default:
      Fail("unexpected command " + std::to_string(command));
      return;
  }
}
