// --log FILE: a timestamped hex line for every MIDI message sent and received, for bug reports,
// written by a layer around the backend.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/midi_backend.h"

// Creates the log file at `path`, which must not exist: never through a link, never into a file
// that is there (the caller has removed what it may replace). Null with the errno in `error`.
FILE* CreateLogFile(const std::string& path, int& error);

// Said once when the log of `path` could not be written in full (error: the system's number).
std::string LogCutShortText(const std::string& path, int error);

// Lines come from the program's thread and from the backend's, so writing is serialised.
class MidiLogFile {
 public:
  // The file is not owned.
  explicit MidiLogFile(FILE* file);
  // "2026-12-31 04:22:49.123  +0.004 s  out  7 bytes  F0 44 02 00 70 72 F7"
  void Message(const char* direction, const uint8_t* data, size_t size);
  // "2026-12-31 04:22:49.123  +0.004 s  TEXT"
  void Note(const std::string& text);
  // The system's error number of the first line that could not be written (a full disk), 0 while
  // every line went out. Nothing more is written after it.
  int Error();

 private:
  std::string Stamp();
  void Write(const std::string& line);

  std::mutex m_mutex;
  FILE* m_file;
  int m_error = 0;
  std::chrono::steady_clock::time_point m_start;
};

// A backend that passes everything through to another and logs it on the way: each message that
// arrives, as the backend hands it over and on the backend's thread (no thread of its own), each
// message sent, and the opening, starting, stopping and closing of the devices.
class LoggingMidiBackend : public MidiBackend {
 public:
  // Neither is owned.
  LoggingMidiBackend(MidiBackend& inner, MidiLogFile& log) : m_inner(inner), m_log(log) {}

  uint32_t InputCount() override { return m_inner.InputCount(); }
  uint32_t OutputCount() override { return m_inner.OutputCount(); }
  MidiResult InputName(uint32_t id, std::string& name) override {
    return m_inner.InputName(id, name);
  }
  MidiResult OutputName(uint32_t id, std::string& name) override {
    return m_inner.OutputName(id, name);
  }
  MidiResult OpenInput(int32_t id, MidiInputSink& sink,
                       std::unique_ptr<MidiBackendInput>& input) override;
  MidiResult OpenOutput(int32_t id, MidiSendSink& sink,
                        std::unique_ptr<MidiBackendOutput>& output) override;
  bool SysExOnly() const override { return m_inner.SysExOnly(); }

 private:
  MidiBackend& m_inner;
  MidiLogFile& m_log;
};
