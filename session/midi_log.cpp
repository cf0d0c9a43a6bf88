/*
 * Wraps a MIDI backend so that its traffic and device calls are also written to a text log, while
 * data and results pass through unchanged. LoggingMidiBackend opens devices through the inner
 * backend and hands back wrappers: received bytes go through LoggingSink, sent ones through
 * LoggingOutput. Both end in MidiLogFile, which builds one stamped line per call and writes it
 * under a mutex. The log must outlive the wrappers, since they hold references to it.
 */
#include "session/midi_log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/clock/local_time.h"
#include "platform/files/system_file.h"

namespace {

std::string ResultText(MidiResult code) {
  return code == MIDI_NOERROR ? "ok" : std::string(MidiResultText(code));
}

// Logs what arrives a message to a line, however the backend splits or joins the bytes: a line
// ends at each 0xF7, and at a status byte that cuts a message short.
class LoggingSink final : public MidiInputSink {
 public:
  LoggingSink(MidiInputSink& inner, MidiLogFile& log) : m_inner(inner), m_log(log) {}

  void Receive(const uint8_t* data, size_t size) override {
    for (size_t i = 0; i < size; ++i) {
      const uint8_t byte = data[i];
      // Bytes from 0xF8 up are real-time messages that may fall inside another message, so they do
      // not end it. 0xF7 is left out because it belongs to the line it closes. For 90 3C F0 7E F7
      // the F0 flushes "90 3C", and the F7 then completes "F0 7E F7".
      if ((byte & 0x80) && byte < 0xF8 && byte != 0xF7)
        Flush();
      m_message.push_back(byte);
      if (byte == 0xF7)
        Flush();
    }
    // The inner sink gets the bytes in the same chunk as they came, after the lines they completed
    // are logged.
    m_inner.Receive(data, size);
  }
  void CutMessage() override {
    Flush();
    m_inner.CutMessage();
  }
  void DeviceLost() override {
    Flush();
    m_log.Note("in   device lost");
    m_inner.DeviceLost();
  }
  // Also writes messages without an end byte: 90 3C 40 stays held until a later status byte, a
  // cut, a lost device or the close.
  void Flush() {
    if (m_message.empty())
      return;
    m_log.Message("in ", m_message.data(), m_message.size());
    m_message.clear();
  }

 private:
  MidiInputSink& m_inner;
  MidiLogFile& m_log;
  std::vector<uint8_t> m_message;
};

class LoggingInput : public MidiBackendInput {
 public:
  LoggingInput(std::unique_ptr<LoggingSink> sink, MidiLogFile& log)
      : m_sink(std::move(sink)), m_log(log) {}
  // The inner input goes before the sink it calls.
  ~LoggingInput() override { m_input.reset(); }

  // The empty slot that OpenInput has the inner backend fill. Start, Stop, Reset and Close need it
  // filled.
  std::unique_ptr<MidiBackendInput>& Inner() { return m_input; }
  LoggingSink& Sink() { return *m_sink; }
  uint64_t DroppedCycles() const override { return m_input ? m_input->DroppedCycles() : 0; }

  MidiResult Start() override { return Logged("in   start", m_input->Start()); }
  MidiResult Stop() override { return Logged("in   stop", m_input->Stop()); }
  MidiResult Reset() override { return Logged("in   reset", m_input->Reset()); }
  MidiResult Close() override {
    const MidiResult result = m_input->Close();
    // Flushed after the inner close, so bytes that arrive while closing are logged too, ahead of
    // the close line.
    m_sink->Flush();
    return Logged("in   close", result);
  }

 private:
  MidiResult Logged(const char* what, MidiResult result) {
    m_log.Note(std::string(what) + ": " + ResultText(result));
    return result;
  }

  std::unique_ptr<LoggingSink> m_sink;
  MidiLogFile& m_log;
  std::unique_ptr<MidiBackendInput> m_input;
};

class LoggingOutput : public MidiBackendOutput {
 public:
  LoggingOutput(std::unique_ptr<MidiBackendOutput> inner, MidiLogFile& log)
      : m_inner(std::move(inner)), m_log(log) {}

  // Logged before it goes, so that an answer that comes at once is logged after it.
  MidiResult Send(const uint8_t* data, size_t size) override {
    m_log.Message("out", data, size);
    const MidiResult result = m_inner->Send(data, size);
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
  std::unique_ptr<MidiBackendOutput> m_inner;
  MidiLogFile& m_log;
};

}  // namespace

std::string LogCutShortText(const std::string& path, int error) {
  return "the log " + path + " could not be written in full: " + std::strerror(error);
}

FILE* CreateLogFile(const std::string& path, int& error) {
  return CreateNewFileStream(path, error);
}

MidiLogFile::MidiLogFile(FILE* file) : m_file(file), m_start(std::chrono::steady_clock::now()) {}

std::string MidiLogFile::Stamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Keeps the part below a second, which strftime cannot print: 1234567 ms gives 567.
  const long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  const std::tm local = LocalTime(seconds);
  char wall[32];
  std::strftime(wall, sizeof wall, "%Y-%m-%d %H:%M:%S", &local);
  // Measured on the steady clock, so the elapsed time stays right when the system's clock is set.
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%s.%03ld  +%.3f s  ", wall, ms, elapsed);
  return stamp;
}

void MidiLogFile::Message(const char* direction, const uint8_t* data, size_t size) {
  std::string line = Stamp() + direction + "  " + std::to_string(size) + " bytes ";
  // Room for a space, two hex digits and the terminating zero.
  char cell[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(cell, sizeof cell, " %02X", data[i]);
    line += cell;
  }
  Write(line);
}

void MidiLogFile::Note(const std::string& text) {
  const std::string line = Stamp() + text;
  Write(line);
}

void MidiLogFile::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // After the first failure the log is cut short anyway: what follows is not tried, so that a
  // full disk is said once, with the reason it first gave.
  if (m_error != 0)
    return;
  // Cleared first so that an older errno is not taken for this failure. If the call sets none, EIO
  // stands in, because m_error must be nonzero to stop later writes. Flushing each line brings a
  // full disk to light at the line that hit it.
  errno = 0;
  if (std::fprintf(m_file, "%s\n", line.c_str()) < 0 || std::fflush(m_file) != 0)
    m_error = errno != 0 ? errno : EIO;
}

int MidiLogFile::Error() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_error;
}

MidiResult LoggingMidiBackend::OpenInput(int32_t id, MidiInputSink& sink,
                                         std::unique_ptr<MidiBackendInput>& input) {
  // The wrapper is made before the device is opened, because the inner backend needs the logging
  // sink at that moment. If opening fails, wrapper and sink are destroyed here and `input` is left
  // untouched.
  auto logged = std::make_unique<LoggingInput>(std::make_unique<LoggingSink>(sink, m_log), m_log);
  const MidiResult result = m_inner.OpenInput(id, logged->Sink(), logged->Inner());
  m_log.Note("in   open device " + std::to_string(id) + ": " + ResultText(result));
  if (result == MIDI_NOERROR)
    input = std::move(logged);
  return result;
}

MidiResult LoggingMidiBackend::OpenOutput(int32_t id, MidiSendSink& sink,
                                          std::unique_ptr<MidiBackendOutput>& output) {
  std::unique_ptr<MidiBackendOutput> inner;
  // The caller's sink goes in directly, so what the backend reports to it is not logged. The
  // wrapper is needed only once the open has succeeded.
  const MidiResult result = m_inner.OpenOutput(id, sink, inner);
  m_log.Note("out  open device " + std::to_string(id) + ": " + ResultText(result));
  if (result == MIDI_NOERROR)
    output = std::make_unique<LoggingOutput>(std::move(inner), m_log);
  return result;
}
