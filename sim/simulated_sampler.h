// A simulated FZ-1: the sampler's side of the System Exclusive dump protocol over a byte link.
// It answers a Send from the host, runs a Get towards it, keeps what it receives and can play
// the faults a real cable or sampler shows.
// It holds its own copy of the protocol (framing, commands, nibbles, checksums) and of the dump
// file layout, written from their description and not from the program's midi/ and files/, on
// purpose: it is the independent side of the tests, so a fault in the program's code cannot
// hide behind the same fault here.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "transfer/dump_header.h"

class SimBlockFile;

// One dump as the sampler holds it: the header and its blocks in the order they travel. A dump
// read from a file keeps the file instead (`file`, `blocks` empty) and reads each block as it is
// sent, so that a long voice is never held whole.
struct SimDump {
  DumpHeader header;
  std::vector<DumpBlock> blocks;
  std::shared_ptr<SimBlockFile> file = nullptr;

  size_t BlockCount() const;
  // False when the file could not be read there (it changed since it was opened).
  bool BlockAt(size_t index, DumpBlock& block) const;
};

// Made-up dumps. Each header's counts give exactly blocks.size() blocks; nb and nv are 127.
// A voice: one parameter block (frame count, rate code, name "SINE") and `waveBlocks` blocks of
// a 16-bit sine wave, 512 samples a block.
SimDump MakeVoiceDump(uint16_t waveBlocks = 8, double frequencyHz = 440.0,
                      uint32_t sampleRate = 36000);
// A bank: 1 bank block, 2 voices (1 block), 4 wave blocks.
SimDump MakeBankDump();
// A full dump: 2 banks, 5 voices (2 blocks), 10 wave blocks.
SimDump MakeFullDump();
// An effect: one block.
SimDump MakeEffectDump();

// Opens a dump file, new style (header in the trailer at bytes 1000-1015 of block 0) or old
// style (16-byte header in front): reads its header and keeps the file, whose blocks are read as
// they are sent. False with a reason in `error` when it is not a regular file (a folder, a
// device, a FIFO: nothing is read from those), cannot be read, holds no dump header or is
// shorter than its header says.
bool LoadDumpFile(const std::string& path, SimDump& dump, std::string& error);
// Writes a new-style dump file: the blocks, with the trailer written into block 0 from the
// header, byte for byte as the program's own dump files are written.
bool SaveDumpFile(const std::string& path, const SimDump& dump);
// Writes the blocks alone, exactly as they travelled.
bool SaveRawBlocks(const std::string& path, const SimDump& dump);

// How the sampler sends its bytes: over the in-process loopback, or over a real MIDI port.
// SendToHost may be called with the sampler's lock held and must not call back into it.
class SamplerLink {
 public:
  virtual ~SamplerLink() = default;
  virtual void SendToHost(const uint8_t* data, size_t size) = 0;
};

// Faults the sampler can play at one of its own messages.
enum class SimFault {
  kNone,
  kMissingAck,         // the message is not sent at all (in a Send: the acknowledgement)
  kWrongChecksum,      // a data message's checksum is off by one (only data messages have one)
  kWrongEndByte,       // the byte where the 0xF7 belongs is 0x7E; an 0xF7 follows it
  kStrayBytes,         // `strayByteCount` bytes (never 0xF0) go out before the message
  kCommand73,          // the message is replaced by F0 44 02 00 70 73 F7
  kUnknownCommand,     // the message is replaced by F0 44 02 00 70 75 F7
  kOtherManufacturer,  // byte 1 of the message is 0x43 instead of 0x44
  kSilence,            // the first half of the message goes out, then nothing more
  kCutShort,           // the first half of the message goes out, ended by its 0xF7
  kNoteOnInside,       // a note-on (90 3C 40) goes out in the middle of the message
};

struct SimFaultSpec {
  SimFault fault = SimFault::kNone;
  // Index among the messages the sampler sends in one exchange, from 0.
  // Get (the sampler sends): 0 the header, 1 + 16 * block + m the data messages, then the end.
  // Send (the host sends): 0 the acknowledgement of the announcement, 1 that of the header,
  // 2 + 16 * block + m those of the data messages.
  int messageIndex = 0;
  int strayByteCount = 20;
};

enum class SimState {
  kIdle,         // nothing started yet
  kGetRunning,   // sending a dump to the host
  kSendRunning,  // receiving a dump from the host
  kDone,         // the last exchange ended well
  kFailed,       // the last exchange ended badly; FailureReason() says why
};

class SimulatedSampler {
 public:
  explicit SimulatedSampler(SamplerLink* link = nullptr);

  // Whether a Send's blocks are kept in ReceivedDumps (true, the default) or only counted, for a
  // run that needs no more than the headers (the command line says what arrived).
  void SetKeepsReceivedBlocks(bool keeps);
  // Whether the blocks of every dump received are kept in memory (false, the default) or those
  // of the last one only, written into a temporary file as they arrive, the dumps before it
  // keeping their headers: a program that sends its sampler long voice after long voice then
  // holds none of them in memory, however many it sends.
  void SetKeepsLastReceivedInFile(bool inFile);

  // The dump a Get sends. Its blocks go out as held (blocks.size() of them), whatever the
  // header's counts say, so that a test can make them disagree.
  void SetDumpToSend(SimDump dump);
  // The same, shared with whoever holds it too: the blocks are not copied.
  void SetDumpToSend(std::shared_ptr<const SimDump> dump);
  // The user pressed SAVE EXEC: sends the header, then each data message and the end message,
  // each after the host's acknowledgement of the one before. False when no dump is held or an
  // exchange is running.
  bool StartGet();

  // Bytes from the host, in order, in pieces of any size.
  void OnBytesFromHost(const uint8_t* data, size_t size);

  // The fault for the next exchanges (until changed); kNone for none.
  void SetFault(SimFaultSpec fault);
  void SetFault(SimFault fault, int messageIndex) { SetFault(SimFaultSpec{fault, messageIndex}); }
  // How many messages the sampler sends in an exchange of a dump of `totalBlocks` blocks, in
  // either direction: first = 0, last = MessageCount - 1.
  static int MessageCount(uint16_t totalBlocks) { return 16 * totalBlocks + 2; }

  SimState State() const;
  bool Idle() const;  // nothing running: kIdle, kDone or kFailed
  std::string FailureReason() const;
  // Waits (real time) until nothing is running or `timeoutMs` has passed; true when idle.
  bool WaitUntilIdle(uint64_t timeoutMs) const;

  // Every dump received by a completed Send, in order; the blocks as they travelled.
  std::vector<SimDump> ReceivedDumps() const;
  // Just their headers: no copy of the blocks.
  std::vector<DumpHeader> ReceivedHeaders() const;
  // The dump the last completed Send gave, shared, not copied; null when none came.
  std::shared_ptr<const SimDump> LastReceived() const;
  void ClearReceived();

 private:
  void HandleMessage(const std::vector<uint8_t>& message);
  void HandleSendMessage(const std::vector<uint8_t>& message);
  void HandleGetMessage(const std::vector<uint8_t>& message);
  void SendNextGetMessage();
  void SendMessage(std::vector<uint8_t> message, bool isData);
  void Fail(std::string reason);
  void SetState(SimState state);

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_idleCv;
  SamplerLink* m_link = nullptr;
  SimState m_state = SimState::kIdle;
  std::string m_failure;
  SimFaultSpec m_fault;
  bool m_silenced = false;
  int m_sentIndex = 0;  // messages sent in the running exchange

  // Reassembly of the host's messages.
  bool m_inMessage = false;
  std::vector<uint8_t> m_message;
  bool m_keepsReceivedBlocks = true;
  bool m_keepsLastReceivedInFile = false;
  size_t m_blocksReceived = 0;  // of the dump being received

  // Get.
  std::shared_ptr<const SimDump> m_dumpToSend;
  size_t m_getMessage = 0;  // data messages sent so far
  DumpBlock m_getBlock{};   // the block being sent, read from the dump once
  size_t m_getBlockIndex = SIZE_MAX;

  // Send.
  SimDump m_receiving;
  std::shared_ptr<SimBlockFile> m_receivingFile;  // its blocks, when they go into a file
  bool m_haveHeader = false;
  std::vector<uint8_t> m_blockBytes;
  std::vector<std::shared_ptr<const SimDump>> m_received;
};
