#include "platform/midi/sysex_inbox.h"

namespace {

// In the FIFO: the SysEx message before it ended without F7 (the system said so).
constexpr uint16_t kCut = 0x100;
// The same, cut by a status byte that came inside it: the buffer goes back marked MHDR_CUT.
constexpr uint16_t kCutByStatus = 0x101;
// Bytes held while no buffer is queued. The sampler waits for an acknowledgement after every
// message, so a few hundred bytes is the most that ever waits; the limit only keeps a runaway
// sender from filling memory.
constexpr size_t kFifoLimit = size_t{1} << 20;

MidiResult CheckHeader(MidiHdr* hdr) {
  if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
    return MIDI_ERR_INVALPARAM;
  return MIDI_NOERROR;
}

}  // namespace

// The bytes are filtered one by one: MIDI systems differ in how they split and join messages,
// and realtime bytes may come anywhere, even inside a SysEx message.
void SysExInbox::Receive(const uint8_t* data, size_t size) {
  bool handedBack = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started)
      return;
    for (size_t i = 0; i < size; ++i) {
      uint8_t byte = data[i];
      if (m_everyByte) {
        Keep(byte);
        continue;
      }
      if (byte >= 0xF8)
        continue;
      if (byte == 0xF0) {
        if (m_inSysex)
          Keep(kCut);
        m_inSysex = true;
        Keep(byte);
      } else if (byte & 0x80) {
        if (m_inSysex)
          Keep(byte == 0xF7 ? uint16_t{0xF7} : kCutByStatus);
        m_inSysex = false;
      } else if (m_inSysex) {
        Keep(byte);
      }
    }
    handedBack = FillBuffers();
  }
  if (handedBack)
    m_done.Notify();
}

void SysExInbox::Cut() {
  bool handedBack = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started)
      return;
    Keep(kCut);
    m_inSysex = false;
    handedBack = FillBuffers();
  }
  if (handedBack)
    m_done.Notify();
}

void SysExInbox::MarkLost() {
  m_lost.store(true, std::memory_order_release);
  m_done.Notify();
}

MidiResult SysExInbox::PrepareHeader(MidiHdr* hdr) {
  if (const MidiResult result = CheckHeader(hdr); result != MIDI_NOERROR)
    return result;
  hdr->dwFlags.fetch_or(MHDR_PREPARED);
  return MIDI_NOERROR;
}

MidiResult SysExInbox::UnprepareHeader(MidiHdr* hdr) {
  if (!hdr)
    return MIDI_ERR_INVALPARAM;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (hdr->dwFlags.load() & MHDR_INQUEUE)
    return MIDI_ERR_STILLPLAYING;
  hdr->dwFlags.fetch_and(~MHDR_PREPARED);
  return MIDI_NOERROR;
}

MidiResult SysExInbox::UnprepareSendHeader(MidiHdr* hdr) {
  if (!hdr)
    return MIDI_ERR_INVALPARAM;
  hdr->dwFlags.fetch_and(~MHDR_PREPARED);
  return MIDI_NOERROR;
}

MidiResult SysExInbox::AddBuffer(MidiHdr* hdr) {
  if (const MidiResult result = CheckHeader(hdr); result != MIDI_NOERROR)
    return result;
  bool handedBack = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Lost())
      return MIDI_ERR_GONE;
    uint32_t flags = hdr->dwFlags.load();
    if (!(flags & MHDR_PREPARED))
      return MIDI_ERR_UNPREPARED;
    if (flags & MHDR_INQUEUE)
      return MIDI_ERR_STILLPLAYING;
    hdr->dwBytesRecorded = 0;
    hdr->dwFlags.store((flags & ~(MHDR_DONE | MHDR_CUT)) | MHDR_INQUEUE, std::memory_order_release);
    m_queue.push_back(hdr);
    handedBack = FillBuffers();
  }
  if (handedBack)
    m_done.Notify();
  return MIDI_NOERROR;
}

void SysExInbox::Start() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_started = true;
  m_inSysex = false;
}

void SysExInbox::Stop() {
  bool handedBack = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_inSysex = false;
    if (!m_queue.empty() && m_queue.front()->dwBytesRecorded > 0) {
      HandBack(m_queue.front());
      m_queue.pop_front();
      handedBack = true;
    }
  }
  if (handedBack)
    m_done.Notify();
}

void SysExInbox::Reset() {
  bool handedBack = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_inSysex = false;
    m_fifo.clear();
    handedBack = !m_queue.empty();
    for (MidiHdr* hdr : m_queue)
      HandBack(hdr);
    m_queue.clear();
  }
  if (handedBack)
    m_done.Notify();
}

bool SysExInbox::AnyQueued() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return !m_queue.empty();
}

void SysExInbox::DetachAll() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_started = false;
  for (MidiHdr* hdr : m_queue)
    hdr->dwFlags.fetch_and(~MHDR_INQUEUE);
  m_queue.clear();
  m_fifo.clear();
}

void SysExInbox::Keep(uint16_t item) {
  if (m_fifo.size() < kFifoLimit)
    m_fifo.push_back(item);
}

// Mutex held. True when a buffer was handed back.
bool SysExInbox::FillBuffers() {
  bool handedBack = false;
  while (!m_queue.empty() && !m_fifo.empty()) {
    MidiHdr* hdr = m_queue.front();
    uint16_t item = m_fifo.front();
    m_fifo.pop_front();
    bool complete;
    if (item == kCut || item == kCutByStatus) {
      complete = hdr->dwBytesRecorded > 0;
      if (complete && item == kCutByStatus)
        hdr->dwFlags.fetch_or(MHDR_CUT, std::memory_order_relaxed);
    } else {
      hdr->lpData[hdr->dwBytesRecorded++] = static_cast<uint8_t>(item);
      complete = item == 0xF7 || hdr->dwBytesRecorded >= hdr->dwBufferLength;
    }
    if (complete) {
      HandBack(hdr);
      m_queue.pop_front();
      handedBack = true;
    }
  }
  return handedBack;
}

void SysExInbox::HandBack(MidiHdr* hdr) {
  uint32_t flags = hdr->dwFlags.load(std::memory_order_relaxed);
  hdr->dwFlags.store((flags & ~MHDR_INQUEUE) | MHDR_DONE, std::memory_order_release);
}
