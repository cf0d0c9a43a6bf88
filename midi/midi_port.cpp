#include "midi/midi_port.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/discard_status.h"
#include "platform/midi/midi_error_text.h"
#include "platform/ui/user_interface.h"
#include "transfer/transfer_context.h"

namespace {

constexpr const char* kTimeOutText = "Time out, try again";
constexpr const char* kDataWaitingText = "MIDI in DATA Waiting!";
// Follows it: the sampler went on sending after the transfer had ended (a Get that stopped
// before it took the dump, a dump started during a Send).
constexpr const char* kDataWaitingNote =
    "the sampler was sending when the transfer ended, and what it sent was left unread: none of "
    "it was kept";
// Follows the device text when a device went away in the middle of a transfer.
constexpr const char* kLostNote =
    "the MIDI server or device went away during the transfer (a JACK server that stopped, an "
    "interface unplugged); start it again, then the command";

// Follows the time-out text when the MIDI server dropped cycles while the transfer waited: a
// JACK server that does not wait for a late client loses what was sent in such a cycle.
std::string DroppedCyclesNote(uint64_t cycles) {
  return "the JACK server dropped " + std::to_string(cycles) +
         (cycles == 1 ? " process cycle" : " process cycles") +
         " (xruns) during the transfer, in which a message can be lost; a server with realtime "
         "scheduling (jackd -R) or a longer period (-p) avoids it";
}

template <typename T>
std::unique_ptr<T> AllocateObject() {
  return std::unique_ptr<T>(new (std::nothrow) T());
}

// A device's error text, with the code it is the text of.
UserMessage MidiError(MidiResult code, const char* note = "") {
  return UserMessage(MessageKind::kMidiError, g_errorText, note, static_cast<uint32_t>(code));
}

std::unique_ptr<uint8_t[]> AllocateBuffer() {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[kMidiBufferSize]());
}

}  // namespace

CMidiPort::CMidiPort(const TransferContext& context)
    : m_context(context),
      m_pOutHdr(AllocateObject<MidiHdr>()),
      m_pInHdrA(AllocateObject<MidiHdr>()),
      m_pInHdrB(AllocateObject<MidiHdr>()),
      m_pInBufA(AllocateBuffer()),
      m_pInBufB(AllocateBuffer()),
      m_pOutBuf(AllocateBuffer()) {}

bool CMidiPort::BuffersAllocated() const {
  return m_pOutHdr && m_pInHdrA && m_pInHdrB && m_pInBufA && m_pInBufB && m_pOutBuf;
}

void CMidiPort::ShowInError(MidiResult code) {
  // The buffer is the program's own and never too small: the text always fits.
  DiscardStatus(m_services->InGetErrorText(code, g_errorText, kErrorTextSize));
  m_context.Ui().Show(MidiError(code, m_hMidiIn && m_hMidiIn->Lost() ? kLostNote : ""));
}

void CMidiPort::ShowOutError(MidiResult code) {
  // As for input.
  DiscardStatus(m_services->OutGetErrorText(code, g_errorText, kErrorTextSize));
  m_context.Ui().Show(MidiError(code, m_hMidiOut && m_hMidiOut->Lost() ? kLostNote : ""));
}

PortStatus CMidiPort::OpenDevices() {
  m_services = m_context.midi;
  if (!m_services) {
    std::strncpy(g_errorText, MidiResultText(MIDI_ERR_NODRIVER), kErrorTextSize - 1);
    g_errorText[kErrorTextSize - 1] = '\0';
    m_context.Ui().Show(MidiError(MIDI_ERR_NODRIVER));
    return kPortFailed;
  }
  // A block the constructor could not get is never used: the port stays closed.
  if (!BuffersAllocated()) {
    ShowOutError(MIDI_ERR_NOMEM);
    return kPortFailed;
  }

  MidiResult result = m_services->OutOpen(static_cast<int32_t>(m_context.midiOutDev), m_hMidiOut);
  if (result != MIDI_NOERROR) {
    m_hMidiOut.reset();
    ShowOutError(result);
    return kPortFailed;
  }
  result = m_services->InOpen(static_cast<int32_t>(m_context.midiInDev), m_hMidiIn);
  if (result != MIDI_NOERROR) {
    m_hMidiIn.reset();
    ShowInError(result);
    return kPortFailed;
  }

  m_inPos = 0;
  m_outLen = 0;
  m_pCurrentInHdr = m_pInHdrA.get();

  struct InBuffer {
    MidiHdr* hdr;
    uint8_t* data;
  };
  for (const InBuffer& in :
       {InBuffer{m_pInHdrA.get(), m_pInBufA.get()}, InBuffer{m_pInHdrB.get(), m_pInBufB.get()}}) {
    in.hdr->lpData = in.data;
    in.hdr->dwBufferLength = kMidiBufferSize;
    in.hdr->dwFlags.store(0);
    result = m_hMidiIn->PrepareHeader(in.hdr);
    if (result == MIDI_NOERROR)
      result = m_hMidiIn->AddBuffer(in.hdr);
    if (result != MIDI_NOERROR) {
      ShowInError(result);
      return kPortFailed;
    }
  }
  result = m_hMidiIn->Start();
  if (result != MIDI_NOERROR) {
    ShowInError(result);
    return kPortFailed;
  }

  m_pOutHdr->lpData = m_pOutBuf.get();
  m_pOutHdr->dwBufferLength = kMidiBufferSize;
  m_pOutHdr->dwFlags.store(0);
  result = m_hMidiOut->PrepareHeader(m_pOutHdr.get());
  if (result != MIDI_NOERROR) {
    ShowOutError(result);
    return kPortFailed;
  }
  return kPortOk;
}

uint16_t CMidiPort::GetByte() {
  // A cancelled transfer reads nothing more, and the user, who asked for it, is told nothing here.
  if (m_context.cancel.Requested())
    return kMidiReadFailed;
  if (m_cutPending) {
    m_cutPending = false;
    return kMidiMessageCut;
  }
  MidiHdr* hdr = m_pCurrentInHdr;
  if (!hdr->Done()) {
    Clock& clock = m_context.clock;
    const uint64_t deadline = clock.NowMs() + m_context.timing.receiveTimeoutMs;
    const MidiInDevice* in = m_hMidiIn.get();
    if (!clock.WaitUntil(
            m_services->DoneSignal(), [hdr, in] { return hdr->Done() || in->Lost(); }, deadline,
            &m_context.cancel)) {
      if (m_context.cancel.Requested())
        return kMidiReadFailed;
      if (const uint64_t dropped = in->DroppedCycles(); dropped > 0)
        m_context.Ui().Show(
            UserMessage(MessageKind::kExchangeError, kTimeOutText, DroppedCyclesNote(dropped)));
      else
        m_context.Ui().Show(UserMessage(MessageKind::kExchangeError, kTimeOutText));
      return kMidiReadFailed;
    }
    // The device went away: nothing more will come, so the wait ends now, not at the time limit.
    if (!hdr->Done()) {
      ShowInError(MIDI_ERR_GONE);
      return kMidiReadFailed;
    }
  }

  const uint8_t value = hdr->lpData[m_inPos];
  ++m_inPos;
  // A backend's count is never trusted past the buffer's end.
  const uint32_t recorded = std::min<uint32_t>(hdr->dwBytesRecorded, kMidiBufferSize);
  if (m_inPos >= recorded) {
    m_inPos = 0;
    m_cutPending = (hdr->dwFlags.load(std::memory_order_acquire) & MHDR_CUT) != 0;
    const MidiResult result = m_hMidiIn->AddBuffer(hdr);
    if (result != MIDI_NOERROR) {
      ShowInError(result);
      return kMidiReadFailed;
    }
    m_pCurrentInHdr = (hdr == m_pInHdrA.get()) ? m_pInHdrB.get() : m_pInHdrA.get();
  }
  return value;
}

bool CMidiPort::WaitForInput(uint64_t deadlineMs) {
  if (m_context.cancel.Requested() || !m_hMidiIn)
    return false;
  MidiHdr* hdr = m_pCurrentInHdr;
  const MidiInDevice* in = m_hMidiIn.get();
  const auto ready = [hdr, in] { return hdr->Done() || in->Lost(); };
  if (ready())
    return true;
  m_context.clock.WaitUntil(m_services->DoneSignal(), ready, deadlineMs, &m_context.cancel);
  return !m_context.cancel.Requested() && ready();
}

bool CMidiPort::InputLost() const {
  return m_hMidiIn && m_hMidiIn->Lost();
}

PortStatus CMidiPort::PutByte(uint16_t value) {
  // A cancelled Send stops sending.
  if (m_context.cancel.Requested())
    return kPortFailed;
  // Only bytes left over from failed sends can fill the buffer; they are refused, not written
  // past its end.
  if (m_outLen >= kMidiBufferSize) {
    if (!m_outOverflowShown) {
      m_outOverflowShown = true;
      ShowOutError(MIDI_ERR_NOMEM);
    }
    return kPortFailed;
  }
  m_pOutBuf[m_outLen] = static_cast<uint8_t>(value);
  ++m_outLen;
  if (value != 0x00F7)
    return kPortOk;

  MidiHdr* hdr = m_pOutHdr.get();
  hdr->lpData = m_pOutBuf.get();
  hdr->dwBufferLength = m_outLen;
  const MidiResult result = m_hMidiOut->LongMsg(hdr);
  if (result != MIDI_NOERROR) {
    ShowOutError(result);
    return kPortFailed;
  }
  m_outLen = 0;
  if (!m_context.clock.WaitUntil(
          m_services->DoneSignal(), [hdr] { return hdr->Done(); }, kNoDeadline, &m_context.cancel))
    return kPortFailed;  // only a cancel ends this wait before the message has gone
  return kPortOk;
}

PortStatus CMidiPort::PutMessage(const uint16_t* values) {
  // The sends' results are not looked at: a failed one has shown its text, and the wait for the
  // reply that then does not come fails the exchange.
  for (; *values != kTemplateEnd; ++values)
    DiscardStatus(PutByte(*values));
  return kPortOk;
}

CMidiPort::~CMidiPort() {
  if (m_hMidiIn) {
    // After a cancel the sampler was stopped in the middle of its dump: bytes left over are
    // expected, and not worth a message. A device gone was said already; the buffer it would
    // not take back is no data waiting.
    if ((m_pInHdrA->Done() || m_pInHdrB->Done()) && !m_context.cancel.Requested() &&
        !m_hMidiIn->Lost())
      m_context.Ui().Show(
          UserMessage(MessageKind::kExchangeError, kDataWaitingText, kDataWaitingNote));
    MidiResult result = m_hMidiIn->Stop();
    if (result != MIDI_NOERROR)
      ShowInError(result);
    result = m_hMidiIn->Reset();
    if (result != MIDI_NOERROR)
      ShowInError(result);
    // The buffers are the port's own and go with it: what unpreparing them says changes nothing.
    DiscardStatus(m_hMidiIn->UnprepareHeader(m_pInHdrA.get()));
    DiscardStatus(m_hMidiIn->UnprepareHeader(m_pInHdrB.get()));
    result = m_hMidiIn->Close();
    if (result != MIDI_NOERROR)
      ShowInError(result);
    m_hMidiIn.reset();
  }
  if (m_hMidiOut) {
    // The output device is let go of without a word, whatever it answers: only the input's
    // failures are told here.
    DiscardStatus(m_hMidiOut->Reset());
    DiscardStatus(m_hMidiOut->UnprepareHeader(m_pOutHdr.get()));
    DiscardStatus(m_hMidiOut->Close());
    m_hMidiOut.reset();
  }
  // The memory goes with the members, after the devices that used it.
}
