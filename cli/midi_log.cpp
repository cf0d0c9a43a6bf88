#include "cli/midi_log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace {

std::string ResultText(MidiResult code) {
  return code == MIDI_NOERROR ? "ok" : std::string(MidiResultText(code));
}

// Input buffers are handed back on the backend's thread, so a watcher thread sleeps on the
// services' done signal and logs each buffer as it comes back, before the program has read it.
class LoggingInDevice : public ForwardingMidiInDevice, public LoggingMidiServices::InputFlusher {
 public:
  LoggingInDevice(std::unique_ptr<MidiInDevice> inner, LoggingMidiServices& services,
                  MidiLogFile& log)
      : ForwardingMidiInDevice(std::move(inner)),
        m_services(services),
        m_signal(services.DoneSignal()),
        m_log(log) {
    m_services.AddInput(this);
    m_watcher = std::thread([this] { Watch(); });
  }
  ~LoggingInDevice() override {
    StopWatching();
    m_services.RemoveInput(this);
  }

  void LogReturnedBuffers() override { LogDone(); }

  MidiResult UnprepareHeader(MidiHdr* hdr) override {
    Forget(hdr);
    return m_inner->UnprepareHeader(hdr);
  }
  MidiResult AddBuffer(MidiHdr* hdr) override {
    Forget(hdr);
    const MidiResult result = m_inner->AddBuffer(hdr);
    if (result != MIDI_NOERROR) {
      m_log.Note("in   add buffer: " + ResultText(result));
      return result;
    }
    {
      std::lock_guard<std::mutex> lock(m_queueMutex);
      m_queued.push_back(hdr);
    }
    // It may have come back already, before the watcher knew of it.
    m_signal.Notify();
    return result;
  }
  MidiResult Start() override { return Logged("in   start", m_inner->Start()); }
  MidiResult Stop() override { return Logged("in   stop", m_inner->Stop()); }
  MidiResult Reset() override {
    const MidiResult result = m_inner->Reset();
    LogDone();
    return Logged("in   reset", result);
  }
  MidiResult Close() override {
    StopWatching();
    return Logged("in   close", m_inner->Close());
  }

 private:
  MidiResult Logged(const char* what, MidiResult result) {
    m_log.Note(std::string(what) + ": " + ResultText(result));
    return result;
  }

  bool AnyDone() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return std::any_of(m_queued.begin(), m_queued.end(), [](MidiHdr* h) { return h->Done(); });
  }

  // Logs and forgets every queued buffer that has come back.
  void LogDone() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    for (auto it = m_queued.begin(); it != m_queued.end();) {
      MidiHdr* hdr = *it;
      if (!hdr->Done()) {
        ++it;
        continue;
      }
      if (hdr->dwBytesRecorded > 0)
        m_log.Message("in ", hdr->lpData, std::min(hdr->dwBytesRecorded, hdr->dwBufferLength));
      it = m_queued.erase(it);
    }
  }

  // The program is about to queue the buffer again or let it go: log it first if it came back.
  void Forget(MidiHdr* hdr) {
    LogDone();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queued.erase(std::remove(m_queued.begin(), m_queued.end(), hdr), m_queued.end());
  }

  void Watch() {
    std::unique_lock<std::mutex> lock(m_signal.Mutex());
    for (;;) {
      m_signal.Cv().wait(lock, [this] { return m_stop || AnyDone(); });
      if (m_stop)
        return;
      LogDone();
    }
  }

  void StopWatching() {
    if (!m_watcher.joinable())
      return;
    {
      std::lock_guard<std::mutex> lock(m_signal.Mutex());
      m_stop = true;
    }
    m_signal.Cv().notify_all();
    m_watcher.join();
    LogDone();
  }

  LoggingMidiServices& m_services;
  WakeSignal& m_signal;
  MidiLogFile& m_log;
  std::mutex m_queueMutex;
  std::vector<MidiHdr*> m_queued;
  bool m_stop = false;  // guarded by the signal's mutex
  std::thread m_watcher;
};

class LoggingOutDevice : public ForwardingMidiOutDevice {
 public:
  LoggingOutDevice(std::unique_ptr<MidiOutDevice> inner, LoggingMidiServices& services,
                   MidiLogFile& log)
      : ForwardingMidiOutDevice(std::move(inner)), m_services(services), m_log(log) {}

  MidiResult LongMsg(MidiHdr* hdr) override {
    // What came in before is logged first; the message is logged before it goes, so that an
    // answer that comes at once is logged after it.
    m_services.FlushInput();
    m_log.Message("out", hdr->lpData, hdr->dwBufferLength);
    const MidiResult result = m_inner->LongMsg(hdr);
    if (result != MIDI_NOERROR)
      m_log.Note("out  send: " + ResultText(result));
    return result;
  }
  MidiResult Close() override {
    const MidiResult result = m_inner->Close();
    m_log.Note("out  close: " + ResultText(result));
    return result;
  }

 private:
  LoggingMidiServices& m_services;
  MidiLogFile& m_log;
};

}  // namespace

MidiLogFile::MidiLogFile(FILE* file) : m_file(file), m_start(std::chrono::steady_clock::now()) {}

std::string MidiLogFile::Stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char wall[32];
  std::strftime(wall, sizeof wall, "%Y-%m-%d %H:%M:%S", &local);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%s.%03ld  +%.3f s  ", wall, ms, elapsed);
  return stamp;
}

void MidiLogFile::Message(const char* direction, const uint8_t* data, size_t size) {
  std::string line = Stamp() + direction + "  " + std::to_string(size) + " bytes ";
  char cell[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(cell, sizeof cell, " %02X", data[i]);
    line += cell;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  std::fprintf(m_file, "%s\n", line.c_str());
  std::fflush(m_file);
}

void MidiLogFile::Note(const std::string& text) {
  const std::string line = Stamp() + text;
  std::lock_guard<std::mutex> lock(m_mutex);
  std::fprintf(m_file, "%s\n", line.c_str());
  std::fflush(m_file);
}

LoggingMidiServices::LoggingMidiServices(MidiServices& inner, MidiLogFile& log)
    : ForwardingMidiServices(inner), m_log(log) {}

MidiResult LoggingMidiServices::InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) {
  std::unique_ptr<MidiInDevice> inner;
  const MidiResult result = m_inner.InOpen(id, inner);
  m_log.Note("in   open device " + std::to_string(id) + ": " + ResultText(result));
  if (result == MIDI_NOERROR)
    device = std::make_unique<LoggingInDevice>(std::move(inner), *this, m_log);
  return result;
}

MidiResult LoggingMidiServices::OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) {
  std::unique_ptr<MidiOutDevice> inner;
  const MidiResult result = m_inner.OutOpen(id, inner);
  m_log.Note("out  open device " + std::to_string(id) + ": " + ResultText(result));
  if (result == MIDI_NOERROR)
    device = std::make_unique<LoggingOutDevice>(std::move(inner), *this, m_log);
  return result;
}

void LoggingMidiServices::FlushInput() {
  std::lock_guard<std::mutex> lock(m_inputsMutex);
  for (InputFlusher* input : m_inputs)
    input->LogReturnedBuffers();
}

void LoggingMidiServices::AddInput(InputFlusher* input) {
  std::lock_guard<std::mutex> lock(m_inputsMutex);
  m_inputs.push_back(input);
}

void LoggingMidiServices::RemoveInput(InputFlusher* input) {
  std::lock_guard<std::mutex> lock(m_inputsMutex);
  m_inputs.erase(std::remove(m_inputs.begin(), m_inputs.end(), input), m_inputs.end());
}
