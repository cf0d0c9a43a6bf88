#include "midi/midi_endpoint.h"

#include <string>

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/discard_status.h"
#include "platform/ui/user_interface.h"

namespace {

// The results of sending are not looked at: a failed send has shown its error text, and the
// operation fails at its next wait, for the reply that then does not come.
void Send(CMidiPort& port, const uint16_t* message) {
  DiscardStatus(port.PutMessage(message));
}
void SendByte(CMidiPort& port, uint16_t value) {
  DiscardStatus(port.PutByte(value));
}

constexpr uint16_t kSysExStart = 0xF0;
constexpr uint16_t kSysExEnd = 0xF7;

// The search for a message start reads at most this many bytes, and only a start among the
// first kStartSearchCounted of them counts.
constexpr int kStartSearchRead = 60;
constexpr int kStartSearchCounted = 58;
// Bytes after the command of an end, acknowledgement or 0x73 message read in search of its 0xF7.
constexpr int kShortMessageTail = 15;
// The header body is read into an area of this size; a whole one fills 10 of it (9 and 0xF7).
constexpr int kHeaderArea = 13;

namespace header_body {
constexpr int kDataType = 0;
constexpr int kBankCount = 1;
constexpr int kVoiceCount = 2;
constexpr int kWaveNibble0 = 3;  // four nibbles of waveBlocks, least significant first
constexpr int kNb = 7;
constexpr int kNv = 8;
}  // namespace header_body

constexpr uint16_t kAcknowledgement[] = {0xF0, 0x44,        0x02, 0x00,
                                         0x70, kCommandAck, 0xF7, kTemplateEnd};
constexpr uint16_t kEndMessage[] = {0xF0, 0x44, 0x02, 0x00, 0x70, kCommandEnd, 0xF7, kTemplateEnd};
constexpr uint16_t kHeaderPrefix[] = {0xF0, 0x44, 0x02, 0x00, 0x70, kCommandHeader, kTemplateEnd};
constexpr uint16_t kDataPrefix[] = {0xF0, 0x44, 0x02, 0x00, 0x70, kCommandData, kTemplateEnd};

// An error of the exchange. A transfer the user cancelled ends in one (the reads fail), but the
// user, who stopped it, is told what happened once, by whoever started the transfer.
void ShowExchangeError(const TransferContext& context, const char* text,
                       const std::string& note = {}) {
  if (!context.cancel.Requested())
    context.Ui().Show(UserMessage(MessageKind::kExchangeError, text, note));
}

// A data message's body: 64 bytes as two nibble bytes each, then the checksum; the 0xF7 follows.
constexpr int kDataBodySize = 2 * kBytesPerDataMessage + 1;

std::string Hex(uint16_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(value >> 4) & 0x0F] + kDigits[value & 0x0F];
}

// What a status byte found inside a data message is, for the note that says so.
std::string StatusByteName(uint16_t value) {
  switch (value & 0xF0) {
    case 0x80:
      return "a note-off";
    case 0x90:
      return "a note-on";
    case 0xA0:
      return "a key pressure";
    case 0xB0:
      return "a control change";
    case 0xC0:
      return "a program change";
    case 0xD0:
      return "a channel pressure";
    case 0xE0:
      return "a pitch bend";
    default:
      break;
  }
  if (value == kSysExStart)
    return "the start of another System Exclusive message";
  return value >= 0xF8 ? "a real-time message" : "a system message";
}

// The note after the data error of a data message that a status byte cut short: the message can
// never be whole, so the transfer ends at once instead of waiting for bytes that will not come.
std::string CutMessageNote(uint16_t value, int bodyBytesRead) {
  const std::string where = "after " + std::to_string(bodyBytesRead) + " of its " +
                            std::to_string(kDataBodySize) + " bytes";
  if (value == kMidiMessageCut)
    return "a data message ended " + where +
           ", cut short by another MIDI message (a note-on, say): something else sends on this "
           "MIDI input (a keyboard, a sequencer, a MIDI thru), or the sender cut the message short";
  if (value == kSysExEnd)
    return "a data message ended " + where + ": the sender cut it short";
  return "a data message held the status byte " + Hex(value) + " (" + StatusByteName(value) + ") " +
         where +
         ": something else sends on this MIDI input (a keyboard, a sequencer, a MIDI thru), or "
         "the sender cut the message short";
}

}  // namespace

DumpStatus CMidiEndpoint::Open() {
  return m_port.OpenDevices() == kPortOk ? DUMP_OK : DUMP_FAILED;
}

uint16_t CMidiEndpoint::ReadMessageByte() {
  // A read that failed has already told the user; waiting out the time limit again for every
  // byte the message still owes would only repeat that, the outcome being the same.
  if (m_messageReadFailed)
    return kMidiReadFailed;
  const uint16_t value = m_port.GetByte();
  if (value == kMidiReadFailed)
    m_messageReadFailed = true;
  return value;
}

uint16_t CMidiEndpoint::WaitForMessage() {
  m_messageReadFailed = false;
  for (int read = 1;; ++read) {
    const uint16_t value = m_port.GetByte();
    if (value == kMidiReadFailed)
      return kNoMessageStart;
    if (value == kSysExStart) {
      if (read > kStartSearchCounted)
        return kNoMessageStart;
      break;
    }
    if (read == kStartSearchRead)
      return kNoMessageStart;
  }

  // Bytes 1 to 4 (maker, device, channel, model) are taken from any sender.
  for (int i = 0; i < 4; ++i)
    ReadMessageByte();
  const uint16_t command = ReadMessageByte();
  switch (command) {
    case kCommandHeader:
    case kCommandData:
      return command;
    case kCommandEnd:
    case kCommandAck:
    case kCommand73:
      for (int i = 0; i < kShortMessageTail; ++i)
        if (const uint16_t value = ReadMessageByte();
            value == kSysExEnd || value == kMidiMessageCut)
          break;
      return command;
    default:
      ShowExchangeError(m_context, kUnexpectedMessageText);
      return kUnexpectedMessage;
  }
}

void CMidiEndpoint::SendAcknowledgement() {
  Send(m_port, kAcknowledgement);
}

DumpStatus CMidiEndpoint::ReadHeader(DumpHeader* header) {
  if (m_context.cancel.Requested())
    return DUMP_FAILED;
  m_context.Ui().Show(UserMessage(MessageKind::kGetPrompt, kGetPromptText));
  const bool started = m_headerStartRead;
  m_headerStartRead = false;
  if (!started && WaitForMessage() != kCommandHeader)
    return DUMP_FAILED;

  // Fields whose bytes did not come before the 0xF7 stay 0.
  uint8_t body[kHeaderArea] = {};
  int bodyLength = 0;
  for (int i = 0; i < kHeaderArea; ++i) {
    const uint16_t value = ReadMessageByte();
    // A header cut short by a time-out is not taken (the user has seen "Time out").
    if (value == kMidiReadFailed)
      return DUMP_FAILED;
    // Nor one that another MIDI message cut short: the rest of it will never come.
    if (value == kMidiMessageCut) {
      ShowExchangeError(m_context, kUnexpectedMessageText);
      return DUMP_FAILED;
    }
    if (value == kSysExEnd)
      break;
    body[bodyLength++] = static_cast<uint8_t>(value);
  }

  using namespace header_body;
  header->dataType = body[kDataType];
  header->bankCount = body[kBankCount];
  header->voiceCount = body[kVoiceCount];
  // The nibble bytes are added as they come, not masked to four bits.
  header->waveBlocks =
      static_cast<uint16_t>(body[kWaveNibble0] + 16 * body[kWaveNibble0 + 1] +
                            256 * body[kWaveNibble0 + 2] + 4096 * body[kWaveNibble0 + 3]);
  header->nb = body[kNb];
  header->nv = body[kNv];
  // Voices travel four to a block; banks and wave blocks one to a block. An effect is one block
  // whatever its counts say.
  header->totalBlocks =
      static_cast<uint16_t>((header->voiceCount + 3) / 4 + header->bankCount + header->waveBlocks);
  if (header->dataType == kDataTypeEffect)
    header->totalBlocks = 1;
  // A header of no blocks (counts of 0, or ones that wrap to 0) announces nothing to save: it is
  // not acknowledged, and no file is made of it.
  if (header->totalBlocks == 0) {
    if (!m_context.cancel.Requested())
      m_context.Ui().ShowNote(kNoBlockSentText);
    return DUMP_FAILED;
  }

  SendAcknowledgement();
  return DUMP_OK;
}

bool CMidiEndpoint::WaitForHeaderStart(uint64_t deadlineMs) {
  m_headerStartRead = false;
  m_messageReadFailed = false;
  // Bytes of a message start read so far: 0xF0, then the maker, device, channel and model,
  // taken from any sender as WaitForMessage takes them; the command decides.
  int read = 0;
  for (;;) {
    // Within a message the sampler is given the usual time limit for each byte, quietly; a
    // message that stops there was left behind too.
    const uint64_t deadline =
        read == 0 ? deadlineMs : m_context.clock.NowMs() + m_context.timing.receiveTimeoutMs;
    if (!m_port.WaitForInput(deadline)) {
      if (read == 0 || m_context.cancel.Requested())
        return false;
      read = 0;
      continue;
    }
    if (m_port.InputLost())
      return true;
    const uint16_t value = m_port.GetByte();
    if (value == kMidiReadFailed)
      return true;
    if (value == kSysExStart)
      read = 1;
    else if (read > 0 && read < 5)
      ++read;
    else if (read == 5 && value == kCommandHeader) {
      m_headerStartRead = true;
      return true;
    } else
      read = 0;
  }
}

DumpStatus CMidiEndpoint::WriteHeader(DumpHeader header) {
  if (m_context.cancel.Requested())
    return DUMP_FAILED;
  UserMessage prompt(MessageKind::kSendPrompt, kSendPromptText);
  prompt.blocks = header.totalBlocks;
  prompt.waveBlocks = header.waveBlocks;
  m_context.Ui().Show(prompt);
  const uint16_t announcement[] = {
      0xF0, 0x44, 0x02,        0x00, 0x70, kCommandAnnounce, 0x7F, 0x7F, header.dataType,
      0x01, 0xF7, kTemplateEnd};
  Send(m_port, announcement);
  if (WaitForMessage() != kCommandAck)
    return DUMP_FAILED;

  // The sampler needs a moment after acknowledging the announcement before it takes the header.
  Clock& clock = m_context.clock;
  clock.SleepUntil(clock.NowMs() + m_context.timing.headerPauseMs, &m_context.cancel);

  const uint16_t waveBlocks = header.waveBlocks;
  // nb and nv always go out as 127: the sampler's own values are not ours to send back.
  const uint16_t body[] = {header.dataType,
                           header.bankCount,
                           header.voiceCount,
                           static_cast<uint16_t>(waveBlocks & 0x0F),
                           static_cast<uint16_t>((waveBlocks >> 4) & 0x0F),
                           static_cast<uint16_t>((waveBlocks >> 8) & 0x0F),
                           static_cast<uint16_t>((waveBlocks >> 12) & 0x0F),
                           0x7F,
                           0x7F,
                           0xF7,
                           kTemplateEnd};
  Send(m_port, kHeaderPrefix);
  Send(m_port, body);
  return WaitForMessage() == kCommandAck ? DUMP_OK : DUMP_FAILED;
}

DumpStatus CMidiEndpoint::ReadBlock(DumpBlock* block) {
  uint8_t* out = block->bytes.data();
  for (int message = 0; message < kDataMessagesPerBlock; ++message) {
    if (WaitForMessage() != kCommandData) {
      ShowExchangeError(m_context, kTransferProblemText);
      return DUMP_FAILED;
    }
    // A failed read counts as 0xFFFF (-1) in the sum and in the byte; the end-byte test below
    // then fails. A status byte among the data bytes (an early 0xF7, a note-on) ends the message.
    uint16_t body[kDataBodySize];
    for (int i = 0; i < kDataBodySize; ++i) {
      body[i] = ReadMessageByte();
      if (body[i] != kMidiReadFailed && body[i] >= 0x80) {
        ShowExchangeError(m_context, kDataErrorText, CutMessageNote(body[i], i));
        return DUMP_FAILED;
      }
    }
    uint16_t sum = 0;
    for (int i = 0; i < kBytesPerDataMessage; ++i) {
      const uint16_t first = body[2 * i];
      const uint16_t second = body[2 * i + 1];
      sum = static_cast<uint16_t>(sum + first + second);
      *out++ = static_cast<uint8_t>(16 * second + first);
    }
    sum = static_cast<uint16_t>((sum + body[kDataBodySize - 1]) & 0x7F);
    if (ReadMessageByte() != kSysExEnd) {
      ShowExchangeError(m_context, kDataErrorText);
      return DUMP_FAILED;
    }
    if (sum != 0) {
      ShowExchangeError(m_context, kChecksumErrorText);
      return DUMP_FAILED;
    }
    SendAcknowledgement();
  }
  return DUMP_OK;
}

DumpStatus CMidiEndpoint::WriteBlock(DumpBlock* block) {
  const uint8_t* in = block->bytes.data();
  for (int message = 0; message < kDataMessagesPerBlock; ++message) {
    uint8_t sum = 0;
    Send(m_port, kDataPrefix);
    for (int i = 0; i < kBytesPerDataMessage; ++i) {
      const uint8_t value = *in++;
      const uint8_t low = value & 0x0F;
      const uint8_t high = value >> 4;
      SendByte(m_port, low);
      SendByte(m_port, high);
      sum = static_cast<uint8_t>(sum - low - high);
    }
    SendByte(m_port, sum & 0x7F);
    SendByte(m_port, 0xF7);
    // Anything but an acknowledgement (command 0x73 included) ends the send without a word.
    if (WaitForMessage() != kCommandAck)
      return DUMP_FAILED;
  }
  return DUMP_OK;
}

DumpStatus CMidiEndpoint::Close() {
  if (IsDestination()) {
    // Nothing comes back for the end message, so a wait cannot notice that it failed to go out:
    // the send's own result says so. A dump the sampler never saw end is not a dump sent.
    PortStatus sendStatus = kPortOk;
    for (const uint16_t* value = kEndMessage; *value != kTemplateEnd; ++value)
      sendStatus = m_port.PutByte(*value);
    return sendStatus == kPortOk ? DUMP_OK : DUMP_FAILED;
  }
  return WaitForMessage() == kCommandEnd ? DUMP_OK : DUMP_FAILED;
}
