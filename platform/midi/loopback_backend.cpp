#include "platform/midi/loopback_backend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

struct InjectedFailure {
  bool armed = false;
  MidiResult code = MIDI_NOERROR;
  int nth = 0;  // < 0: every call
  int calls = 0;
};

// Bytes on their way along one direction of the cable, due when their wire time is up.
struct Delivery {
  SteadyTime due;
  std::vector<uint8_t> bytes;
  MidiHdr* sendHdr = nullptr;  // program to peer: the send header to complete on arrival
};

}  // namespace

class LoopbackMidiServices::Impl {
 public:
  explicit Impl(LoopbackOptions options) : m_options(options) {
    if (m_options.bytesPerSecond == 0)
      m_options.bytesPerSecond = 1;
    if (m_options.paced)
      m_thread = std::thread([this] { DeliveryLoop(); });
  }

  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
      m_thread.join();
  }

  // --- the program's side -----------------------------------------------------------------

  MidiResult Injected(LoopbackCall call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return InjectedLocked(call);
  }

  MidiResult InjectedLocked(LoopbackCall call) {
    InjectedFailure& f = m_failures[static_cast<size_t>(call)];
    if (!f.armed)
      return MIDI_NOERROR;
    if (f.nth < 0)
      return f.code;
    if (f.calls++ == f.nth) {
      f.armed = false;
      return f.code;
    }
    return MIDI_NOERROR;
  }

  MidiResult OpenIn() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_inOpen)
      return MIDI_ERR_ALLOCATED;
    m_inOpen = true;
    m_inStarted = false;
    m_pending.clear();
    m_queue.clear();
    return MIDI_NOERROR;
  }

  MidiResult OpenOut() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_outOpen)
      return MIDI_ERR_ALLOCATED;
    m_outOpen = true;
    return MIDI_NOERROR;
  }

  MidiResult InPrepare(MidiHdr* hdr) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (MidiResult r = InjectedLocked(LoopbackCall::kInPrepareHeader))
      return r;
    if (!hdr || !hdr->lpData || hdr->dwBufferLength == 0)
      return MIDI_ERR_INVALPARAM;
    hdr->dwFlags.fetch_or(MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult InUnprepare(MidiHdr* hdr) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (hdr->dwFlags.load() & MHDR_INQUEUE)
      return MIDI_ERR_STILLPLAYING;
    hdr->dwFlags.fetch_and(~MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult InAddBuffer(MidiHdr* hdr) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (MidiResult r = InjectedLocked(LoopbackCall::kInAddBuffer))
      return r;
    if (!(hdr->dwFlags.load() & MHDR_PREPARED))
      return MIDI_ERR_UNPREPARED;
    if (hdr->dwFlags.load() & MHDR_INQUEUE)
      return MIDI_ERR_STILLPLAYING;
    hdr->dwBytesRecorded = 0;
    hdr->dwFlags.store((hdr->dwFlags.load() & ~MHDR_DONE) | MHDR_INQUEUE,
                       std::memory_order_release);
    m_queue.push_back(hdr);
    PumpPendingLocked();
    return MIDI_NOERROR;
  }

  MidiResult InStart() {
    LoopbackPeer* peer = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (MidiResult r = InjectedLocked(LoopbackCall::kInStart))
        return r;
      m_inStarted = true;
      PumpPendingLocked();
      peer = m_peer;
    }
    if (peer)
      peer->OnHostInputStarted();
    return MIDI_NOERROR;
  }

  MidiResult InStop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (MidiResult r = InjectedLocked(LoopbackCall::kInStop))
      return r;
    m_inStarted = false;
    // As a real service does, the buffer being filled goes back with what it holds.
    if (!m_queue.empty() && m_queue.front()->dwBytesRecorded > 0)
      HandBackFrontLocked();
    return MIDI_NOERROR;
  }

  MidiResult InReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (MidiResult r = InjectedLocked(LoopbackCall::kInReset))
      return r;
    m_inStarted = false;
    m_pending.clear();
    while (!m_queue.empty())
      HandBackFrontLocked();
    return MIDI_NOERROR;
  }

  MidiResult InClose() {
    std::lock_guard<std::mutex> lock(m_mutex);
    MidiResult r = InjectedLocked(LoopbackCall::kInClose);
    ReleaseInLocked();
    return r;
  }

  // The device object goes: whatever Close said, nothing of the program's may be touched later.
  void InDestroyed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ReleaseInLocked();
  }

  MidiResult OutPrepare(MidiHdr* hdr) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (MidiResult r = InjectedLocked(LoopbackCall::kOutPrepareHeader))
      return r;
    if (!hdr || !hdr->lpData)
      return MIDI_ERR_INVALPARAM;
    hdr->dwFlags.fetch_or(MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult OutUnprepare(MidiHdr* hdr) {
    std::lock_guard<std::mutex> lock(m_mutex);
    hdr->dwFlags.fetch_and(~MHDR_PREPARED);
    return MIDI_NOERROR;
  }

  MidiResult OutLongMsg(MidiHdr* hdr) {
    std::vector<uint8_t> bytes;
    LoopbackPeer* peer = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (MidiResult r = InjectedLocked(LoopbackCall::kOutLongMsg))
        return r;
      if (!(hdr->dwFlags.load() & MHDR_PREPARED))
        return MIDI_ERR_UNPREPARED;
      if (m_sendInFlight)
        return MIDI_ERR_NOTREADY;
      hdr->dwFlags.fetch_and(~MHDR_DONE);
      bytes.assign(hdr->lpData, hdr->lpData + hdr->dwBufferLength);
      m_bytesFromHost.insert(m_bytesFromHost.end(), bytes.begin(), bytes.end());
      m_bytesFromHostCount += bytes.size();
      if (m_options.paced) {
        m_sendInFlight = hdr;
        Schedule(m_toPeer, m_peerLineFree, std::move(bytes), hdr);
        return MIDI_NOERROR;
      }
      hdr->dwFlags.fetch_or(MHDR_DONE, std::memory_order_release);
      peer = m_peer;
    }
    m_doneSignal.Notify();
    if (peer)
      peer->OnBytesFromHost(bytes.data(), bytes.size());
    return MIDI_NOERROR;
  }

  void OutReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    CompleteSendLocked();
  }

  void OutClose() {
    std::lock_guard<std::mutex> lock(m_mutex);
    CompleteSendLocked();
    m_outOpen = false;
  }

  // --- the far end ------------------------------------------------------------------------

  void SendToHost(const uint8_t* data, size_t size) {
    if (size == 0)
      return;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_options.paced) {
        Schedule(m_toHost, m_hostLineFree, std::vector<uint8_t>(data, data + size), nullptr);
        return;
      }
      DeliverToHostLocked(data, size);
    }
  }

  void HandBackPartial() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_queue.empty() && m_queue.front()->dwBytesRecorded > 0)
      HandBackFrontLocked();
  }

  void Drain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_drainedCv.wait(lock, [this] { return m_toHost.empty() && m_toPeer.empty() && !m_busy; });
  }

  LoopbackOptions m_options;
  LoopbackPeer* m_peer = nullptr;
  WakeSignal m_doneSignal;
  mutable std::mutex m_mutex;
  std::array<InjectedFailure, static_cast<size_t>(LoopbackCall::kCount)> m_failures{};
  std::vector<uint8_t> m_bytesFromHost;
  uint64_t m_bytesFromHostCount = 0;
  uint64_t m_bytesToHostCount = 0;

 private:
  void HandBackFrontLocked() {
    MidiHdr* hdr = m_queue.front();
    m_queue.pop_front();
    hdr->dwFlags.store((hdr->dwFlags.load() & ~MHDR_INQUEUE) | MHDR_DONE,
                       std::memory_order_release);
    m_doneSignal.Notify();
  }

  void PumpPendingLocked() {
    while (m_inStarted && !m_queue.empty() && !m_pending.empty()) {
      const uint8_t byte = m_pending.front();
      m_pending.pop_front();
      PutInFrontBufferLocked(byte);
    }
  }

  void PutInFrontBufferLocked(uint8_t byte) {
    MidiHdr* hdr = m_queue.front();
    hdr->lpData[hdr->dwBytesRecorded++] = byte;
    if (byte == 0xF7 || hdr->dwBytesRecorded >= hdr->dwBufferLength)
      HandBackFrontLocked();
  }

  void DeliverToHostLocked(const uint8_t* data, size_t size) {
    if (!m_inOpen)
      return;  // nobody listens: the bytes are lost, as on a real cable
    m_bytesToHostCount += size;
    for (size_t i = 0; i < size; ++i) {
      if (m_inStarted && !m_queue.empty() && m_pending.empty())
        PutInFrontBufferLocked(data[i]);
      else
        m_pending.push_back(data[i]);
    }
  }

  void ReleaseInLocked() {
    m_inOpen = false;
    m_inStarted = false;
    m_pending.clear();
    for (MidiHdr* hdr : m_queue)
      hdr->dwFlags.fetch_and(~MHDR_INQUEUE);
    m_queue.clear();
  }

  void CompleteSendLocked() {
    if (!m_sendInFlight)
      return;
    for (Delivery& d : m_toPeer)
      if (d.sendHdr == m_sendInFlight)
        d.sendHdr = nullptr;
    m_sendInFlight->dwFlags.fetch_or(MHDR_DONE, std::memory_order_release);
    m_sendInFlight = nullptr;
    m_doneSignal.Notify();
  }

  void Schedule(std::deque<Delivery>& line, SteadyTime& lineFree, std::vector<uint8_t> bytes,
                MidiHdr* sendHdr) {
    const auto now = std::chrono::steady_clock::now();
    const auto wireTime = std::chrono::nanoseconds(static_cast<int64_t>(bytes.size()) * 1000000000 /
                                                   m_options.bytesPerSecond);
    lineFree = std::max(lineFree, now) + wireTime;
    line.push_back(Delivery{lineFree, std::move(bytes), sendHdr});
    m_cv.notify_all();
  }

  void DeliveryLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
      std::deque<Delivery>* line = nullptr;
      if (!m_toHost.empty())
        line = &m_toHost;
      if (!m_toPeer.empty() && (!line || m_toPeer.front().due < line->front().due))
        line = &m_toPeer;
      if (!line) {
        m_cv.wait(lock);
        continue;
      }
      if (std::chrono::steady_clock::now() < line->front().due) {
        m_cv.wait_until(lock, line->front().due);
        continue;
      }
      Delivery d = std::move(line->front());
      line->pop_front();
      if (line == &m_toHost) {
        DeliverToHostLocked(d.bytes.data(), d.bytes.size());
        m_drainedCv.notify_all();
        continue;
      }
      if (d.sendHdr && d.sendHdr == m_sendInFlight) {
        d.sendHdr->dwFlags.fetch_or(MHDR_DONE, std::memory_order_release);
        m_sendInFlight = nullptr;
        m_doneSignal.Notify();
      }
      m_busy = true;
      LoopbackPeer* peer = m_peer;
      lock.unlock();
      if (peer)
        peer->OnBytesFromHost(d.bytes.data(), d.bytes.size());
      lock.lock();
      m_busy = false;
      m_drainedCv.notify_all();
    }
  }

  bool m_inOpen = false;
  bool m_inStarted = false;
  bool m_outOpen = false;
  std::deque<MidiHdr*> m_queue;
  std::deque<uint8_t> m_pending;
  MidiHdr* m_sendInFlight = nullptr;

  std::thread m_thread;
  std::condition_variable m_cv;
  std::condition_variable m_drainedCv;
  bool m_stopping = false;
  bool m_busy = false;
  std::deque<Delivery> m_toHost;
  std::deque<Delivery> m_toPeer;
  SteadyTime m_hostLineFree{};
  SteadyTime m_peerLineFree{};
};

namespace {

class LoopbackInDevice : public MidiInDevice {
 public:
  explicit LoopbackInDevice(LoopbackMidiServices::Impl& impl) : m_impl(impl) {}
  ~LoopbackInDevice() override {
    if (!m_closed)
      m_impl.InDestroyed();
  }
  MidiResult PrepareHeader(MidiHdr* hdr) override { return m_impl.InPrepare(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_impl.InUnprepare(hdr); }
  MidiResult AddBuffer(MidiHdr* hdr) override { return m_impl.InAddBuffer(hdr); }
  MidiResult Start() override { return m_impl.InStart(); }
  MidiResult Stop() override { return m_impl.InStop(); }
  MidiResult Reset() override { return m_impl.InReset(); }
  MidiResult Close() override {
    m_closed = true;
    return m_impl.InClose();
  }

 private:
  LoopbackMidiServices::Impl& m_impl;
  bool m_closed = false;
};

class LoopbackOutDevice : public MidiOutDevice {
 public:
  explicit LoopbackOutDevice(LoopbackMidiServices::Impl& impl) : m_impl(impl) {}
  ~LoopbackOutDevice() override {
    if (!m_closed)
      m_impl.OutClose();
  }
  MidiResult PrepareHeader(MidiHdr* hdr) override { return m_impl.OutPrepare(hdr); }
  MidiResult UnprepareHeader(MidiHdr* hdr) override { return m_impl.OutUnprepare(hdr); }
  MidiResult LongMsg(MidiHdr* hdr) override { return m_impl.OutLongMsg(hdr); }
  MidiResult Reset() override {
    m_impl.OutReset();
    return MIDI_NOERROR;
  }
  MidiResult Close() override {
    m_impl.OutClose();
    m_closed = true;
    return MIDI_NOERROR;
  }

 private:
  LoopbackMidiServices::Impl& m_impl;
  bool m_closed = false;
};

}  // namespace

LoopbackMidiServices::LoopbackMidiServices(LoopbackOptions options)
    : m_impl(std::make_unique<Impl>(options)) {}

LoopbackMidiServices::~LoopbackMidiServices() = default;

void LoopbackMidiServices::SetPeer(LoopbackPeer* peer) {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_peer = peer;
}

void LoopbackMidiServices::SendToHost(const uint8_t* data, size_t size) {
  m_impl->SendToHost(data, size);
}

void LoopbackMidiServices::HandBackPartialBuffer() {
  m_impl->HandBackPartial();
}

void LoopbackMidiServices::FailCall(LoopbackCall call, MidiResult code, int nth) {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_failures[static_cast<size_t>(call)] = InjectedFailure{true, code, nth, 0};
}

void LoopbackMidiServices::ClearFailures() {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_failures = {};
}

std::vector<uint8_t> LoopbackMidiServices::BytesFromHost() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesFromHost;
}

void LoopbackMidiServices::ClearBytesFromHost() {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_bytesFromHost.clear();
}

uint64_t LoopbackMidiServices::BytesToHostCount() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesToHostCount;
}

uint64_t LoopbackMidiServices::BytesFromHostCount() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesFromHostCount;
}

void LoopbackMidiServices::Drain() {
  m_impl->Drain();
}

MidiResult LoopbackMidiServices::InGetDevName(uint32_t id, std::string& name) {
  if (id != 0)
    return MIDI_ERR_BADDEVICEID;
  name = kDeviceName;
  return MIDI_NOERROR;
}

MidiResult LoopbackMidiServices::OutGetDevName(uint32_t id, std::string& name) {
  return InGetDevName(id, name);
}

MidiResult LoopbackMidiServices::InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) {
  if (MidiResult r = m_impl->Injected(LoopbackCall::kInOpen))
    return r;
  if (id != 0)
    return MIDI_ERR_BADDEVICEID;
  if (MidiResult r = m_impl->OpenIn())
    return r;
  device = std::make_unique<LoopbackInDevice>(*m_impl);
  return MIDI_NOERROR;
}

MidiResult LoopbackMidiServices::OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) {
  if (MidiResult r = m_impl->Injected(LoopbackCall::kOutOpen))
    return r;
  if (id != 0)
    return MIDI_ERR_BADDEVICEID;
  if (MidiResult r = m_impl->OpenOut())
    return r;
  device = std::make_unique<LoopbackOutDevice>(*m_impl);
  return MIDI_NOERROR;
}

WakeSignal& LoopbackMidiServices::DoneSignal() {
  return m_impl->m_doneSignal;
}
