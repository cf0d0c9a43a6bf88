#include "platform/midi/loopback_backend.h"
#include "platform/discard_status.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// Bytes on their way along one direction of the cable, due when their wire time is up.
struct Delivery {
  SteadyTime due;
  std::vector<uint8_t> bytes;
  bool completesSend = false;  // program to peer: the program's send is done on arrival
};

}  // namespace

class LoopbackBackend::Impl {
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
  // The sinks are called with the cable's mutex held: they only fill buffers and never call
  // back, and a closed device's sink is then never called again.

  MidiResult OpenInput(MidiInputSink& sink) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_input)
      return MIDI_ERR_ALLOCATED;
    m_input = &sink;
    return MIDI_NOERROR;
  }

  void StartInput() {
    LoopbackPeer* peer = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      peer = m_peer;
    }
    if (peer)
      peer->OnHostInputStarted();
  }

  void CloseInput() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_input = nullptr;
  }

  MidiResult OpenOutput(MidiSendSink& sink) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_output)
      return MIDI_ERR_ALLOCATED;
    m_output = &sink;
    return MIDI_NOERROR;
  }

  void CloseOutput() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_output = nullptr;
    for (Delivery& d : m_toPeer)
      d.completesSend = false;
  }

  MidiResult Send(const uint8_t* data, size_t size) {
    LoopbackPeer* peer = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_recordFromHost)
        m_bytesFromHost.insert(m_bytesFromHost.end(), data, data + size);
      m_bytesFromHostCount += size;
      if (m_options.paced) {
        Schedule(m_toPeer, m_peerLineFree, std::vector<uint8_t>(data, data + size), true);
        return MIDI_NOERROR;
      }
      if (m_output)
        m_output->Sent();
      peer = m_peer;
    }
    if (peer)
      peer->OnBytesFromHost(data, size);
    return MIDI_NOERROR;
  }

  // --- the far end ------------------------------------------------------------------------

  void SendToHost(const uint8_t* data, size_t size) {
    if (size == 0)
      return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_options.paced) {
      Schedule(m_toHost, m_hostLineFree, std::vector<uint8_t>(data, data + size), false);
      return;
    }
    DeliverToHostLocked(data, size);
  }

  void HandBackPartial() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_input)
      m_input->CutMessage();
  }

  void Drain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_drainedCv.wait(lock, [this] { return m_toHost.empty() && m_toPeer.empty() && !m_busy; });
  }

  LoopbackOptions m_options;
  LoopbackPeer* m_peer = nullptr;
  mutable std::mutex m_mutex;
  // Kept only when asked for: a Send of a long voice carries tens of megabytes.
  bool m_recordFromHost = false;
  std::vector<uint8_t> m_bytesFromHost;
  uint64_t m_bytesFromHostCount = 0;
  uint64_t m_bytesToHostCount = 0;

 private:
  void DeliverToHostLocked(const uint8_t* data, size_t size) {
    if (!m_input)
      return;  // nobody listens: the bytes are lost, as on a real cable
    m_bytesToHostCount += size;
    m_input->Receive(data, size);
  }

  void Schedule(std::deque<Delivery>& line, SteadyTime& lineFree, std::vector<uint8_t> bytes,
                bool completesSend) {
    const auto now = std::chrono::steady_clock::now();
    const auto wireTime = std::chrono::nanoseconds(static_cast<int64_t>(bytes.size()) * 1000000000 /
                                                   m_options.bytesPerSecond);
    lineFree = std::max(lineFree, now) + wireTime;
    line.push_back(Delivery{lineFree, std::move(bytes), completesSend});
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
      if (d.completesSend && m_output)
        m_output->Sent();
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

  MidiInputSink* m_input = nullptr;
  MidiSendSink* m_output = nullptr;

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

class LoopbackInput : public MidiBackendInput {
 public:
  explicit LoopbackInput(LoopbackBackend::Impl& impl) : m_impl(impl) {}
  ~LoopbackInput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }
  MidiResult Start() override {
    m_impl.StartInput();
    return MIDI_NOERROR;
  }
  MidiResult Close() override {
    m_impl.CloseInput();
    return MIDI_NOERROR;
  }

 private:
  LoopbackBackend::Impl& m_impl;
};

class LoopbackOutput : public MidiBackendOutput {
 public:
  explicit LoopbackOutput(LoopbackBackend::Impl& impl) : m_impl(impl) {}
  ~LoopbackOutput() override {
    // A destructor has no one to tell.
    DiscardStatus(Close());
  }
  MidiResult Send(const uint8_t* data, size_t size) override { return m_impl.Send(data, size); }
  MidiResult Close() override {
    m_impl.CloseOutput();
    return MIDI_NOERROR;
  }

 private:
  LoopbackBackend::Impl& m_impl;
};

}  // namespace

LoopbackBackend::LoopbackBackend(LoopbackOptions options)
    : m_impl(std::make_unique<Impl>(options)) {}

LoopbackBackend::~LoopbackBackend() = default;

void LoopbackBackend::SetPeer(LoopbackPeer* peer) {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_peer = peer;
}

void LoopbackBackend::SendToHost(const uint8_t* data, size_t size) {
  m_impl->SendToHost(data, size);
}

void LoopbackBackend::HandBackPartialBuffer() {
  m_impl->HandBackPartial();
}

void LoopbackBackend::RecordBytesFromHost() {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_recordFromHost = true;
}

std::vector<uint8_t> LoopbackBackend::BytesFromHost() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesFromHost;
}

void LoopbackBackend::ClearBytesFromHost() {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  m_impl->m_bytesFromHost.clear();
}

uint64_t LoopbackBackend::BytesToHostCount() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesToHostCount;
}

uint64_t LoopbackBackend::BytesFromHostCount() const {
  std::lock_guard<std::mutex> lock(m_impl->m_mutex);
  return m_impl->m_bytesFromHostCount;
}

void LoopbackBackend::Drain() {
  m_impl->Drain();
}

MidiResult LoopbackBackend::InputName(uint32_t id, std::string& name) {
  if (id != 0)
    return MIDI_ERR_BADDEVICEID;
  name = kDeviceName;
  return MIDI_NOERROR;
}

MidiResult LoopbackBackend::OutputName(uint32_t id, std::string& name) {
  return InputName(id, name);
}

MidiResult LoopbackBackend::OpenInput(int32_t id, MidiInputSink& sink,
                                      std::unique_ptr<MidiBackendInput>& input) {
  if (id != 0)
    return MIDI_ERR_BADDEVICEID;
  if (const MidiResult r = m_impl->OpenInput(sink); r != MIDI_NOERROR)
    return r;
  input = std::make_unique<LoopbackInput>(*m_impl);
  return MIDI_NOERROR;
}

MidiResult LoopbackBackend::OpenOutput(int32_t id, MidiSendSink& sink,
                                       std::unique_ptr<MidiBackendOutput>& output) {
  if (id != 0)
    return MIDI_ERR_BADDEVICEID;
  if (const MidiResult r = m_impl->OpenOutput(sink); r != MIDI_NOERROR)
    return r;
  output = std::make_unique<LoopbackOutput>(*m_impl);
  return MIDI_NOERROR;
}
