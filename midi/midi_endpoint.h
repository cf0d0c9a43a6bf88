// The sampler as one end of a transfer: the FZ-1 System Exclusive dump protocol (announcement,
// header, data, acknowledgement, end) spoken over a CMidiPort.
#pragma once

#include <cstdint>

#include "midi/midi_port.h"
#include "transfer/dump_endpoint.h"

// The sampler's commands (byte 5 of every message).
constexpr uint8_t kCommandHeader = 0x70;
constexpr uint8_t kCommandEnd = 0x71;
constexpr uint8_t kCommandAck = 0x72;
constexpr uint8_t kCommand73 = 0x73;
constexpr uint8_t kCommandData = 0x74;
constexpr uint8_t kCommandAnnounce = 0x7F;
// What WaitForMessage gives besides a command.
constexpr uint16_t kNoMessageStart = 0xFFFE;
constexpr uint16_t kUnexpectedMessage = 0xFFFF;

// Data bytes a data message carries, as two nibble bytes each; a block takes 16 messages.
constexpr int kBytesPerDataMessage = 64;
constexpr int kDataMessagesPerBlock = 16;

inline constexpr const char* kGetPromptText =
    "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ";
inline constexpr const char* kSendPromptText =
    "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]";
inline constexpr const char* kUnexpectedMessageText = "Error,Unexpected MIDI message!";
inline constexpr const char* kTransferProblemText = "Transfer problem, try again";
inline constexpr const char* kDataErrorText = "Data error, try again!";
inline constexpr const char* kChecksumErrorText = "checksum error, try again!";
inline constexpr const char* kNoBlockSentText =
    "the sampler sent no block: its header announces a dump of 0 blocks; nothing was written";

class CMidiEndpoint : public CDumpEndpoint {
 public:
  // The context outlives the endpoint.
  CMidiEndpoint(EndpointRole bDestination, const TransferContext& context)
      : CDumpEndpoint(bDestination), m_context(context), m_port(context) {}

  DumpStatus Open() override;
  DumpStatus Close() override;
  DumpStatus ReadHeader(DumpHeader* header) override;
  DumpStatus WriteHeader(DumpHeader header) override;
  DumpStatus ReadBlock(DumpBlock* block) override;
  DumpStatus WriteBlock(DumpBlock* block) override;
  ~CMidiEndpoint() override = default;

  // For a source that takes one dump after another on the same open devices: waits quietly
  // (until `deadlineMs`, kNoDeadline for ever, or a cancel) for the start of the sampler's next
  // header message, passing over without a word whatever comes before it (what a dump cut off
  // part-way left behind). True when the next ReadHeader takes it, or fails saying why (the
  // device went away); false when the wait ended first.
  bool WaitForHeaderStart(uint64_t deadlineMs);
  bool InputLost() const { return m_port.InputLost(); }

 private:
  // The command of the next message (its body left unread for header and data), kNoMessageStart
  // when no 0xF0 came among the first 58 bytes read, kUnexpectedMessage for any other command.
  uint16_t WaitForMessage();
  // GetByte, except that once a read of the current message has failed the rest of the message
  // is not waited for: every further read fails at once.
  uint16_t ReadMessageByte();
  void SendAcknowledgement();

  const TransferContext& m_context;
  CMidiPort m_port;
  bool m_messageReadFailed = false;
  // WaitForHeaderStart has read the header message up to its command: ReadHeader goes on there.
  bool m_headerStartRead = false;
};
