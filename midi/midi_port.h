// Byte-level MIDI for the dump protocol: received System Exclusive bytes one at a time from two
// alternating receive buffers, and outgoing bytes collected into one message sent at its 0xF7.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/midi/midi_services.h"
#include "transfer/transfer_context.h"

// Receive and send buffers hold this many bytes each.
// What OpenDevices, PutByte and PutMessage give: kPortOk (0), or kPortFailed (1) after the user
// has seen the device's error text.
enum class [[nodiscard]] PortStatus : uint16_t{kPortOk = 0, kPortFailed = 1};
using enum PortStatus;
static_assert(static_cast<uint16_t>(kPortOk) == 0 && static_cast<uint16_t>(kPortFailed) == 1);

constexpr uint16_t kMidiBufferSize = 300;
// The failure value of GetByte.
constexpr uint16_t kMidiReadFailed = 0xFFFF;
// What GetByte gives once after the last byte of a message that another status byte cut short
// (a buffer handed back MHDR_CUT): a status of no value, so that a reader stops there instead of
// waiting for the rest.
constexpr uint16_t kMidiMessageCut = 0xFFFD;
// Ends a message template (an array of 16-bit values carrying one byte each).
constexpr uint16_t kTemplateEnd = 0xFFFF;

class CMidiPort {
 public:
  // Allocates the three headers and three buffers; opens nothing and reports nothing. Everything
  // else it uses (the services and devices, the clock and its limits, the user interface, the
  // cancel request) comes from the transfer's context, which outlives the port.
  explicit CMidiPort(const TransferContext& context);
  // Releases the devices (telling the user about received bytes nobody read) and the memory.
  ~CMidiPort();
  CMidiPort(const CMidiPort&) = delete;
  CMidiPort& operator=(const CMidiPort&) = delete;

  // Opens the context's output and input devices, queues both receive buffers and starts input.
  // Called at most once.
  PortStatus OpenDevices();
  // The next received byte (0..255), waiting at most the receive time limit for a buffer;
  // kMidiReadFailed after the user has been told.
  uint16_t GetByte();
  // Waits, telling the user nothing, until a received byte is there to read, the input device is
  // gone (the next GetByte says so), `deadlineMs` on the context's clock has passed (kNoDeadline:
  // never) or a cancel is asked for: an archive waiting for the sampler's next dump, for as long
  // as it takes. True when GetByte will not wait.
  bool WaitForInput(uint64_t deadlineMs);
  // The input device went away: nothing more will come.
  bool InputLost() const;
  // Collects the low byte of `value`; the value 0x00F7 sends everything collected as one message
  // and waits until it has gone.
  PortStatus PutByte(uint16_t value);
  // Puts each value up to the first kTemplateEnd. Always kPortOk: a failed send inside shows
  // only its error text.
  PortStatus PutMessage(const uint16_t* values);

 private:
  void ShowInError(MidiResult code);
  void ShowOutError(MidiResult code);
  bool BuffersAllocated() const;

  const TransferContext& m_context;
  uint16_t m_inPos = 0;
  uint16_t m_outLen = 0;
  std::unique_ptr<MidiHdr> m_pOutHdr;
  std::unique_ptr<MidiHdr> m_pInHdrA;
  std::unique_ptr<MidiHdr> m_pInHdrB;
  std::unique_ptr<MidiInDevice> m_hMidiIn;
  std::unique_ptr<MidiOutDevice> m_hMidiOut;
  std::unique_ptr<uint8_t[]> m_pInBufA;
  std::unique_ptr<uint8_t[]> m_pInBufB;
  std::unique_ptr<uint8_t[]> m_pOutBuf;
  // The receive header the next byte comes from. Held here rather than process-wide, so two
  // ports cannot disturb each other.
  MidiHdr* m_pCurrentInHdr = nullptr;
  MidiServices* m_services = nullptr;
  // The buffer just read to its end held a message cut short: the next GetByte says so.
  bool m_cutPending = false;
  // Set once the send buffer has been found full, so the user is told once.
  bool m_outOverflowShown = false;
};
