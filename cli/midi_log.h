// --log FILE: MIDI services that pass everything through to the real ones and write a timestamped
// hex line for every message sent and every input buffer handed back, for bug reports.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/forwarding_midi.h"

// Lines come from the program's thread and from the input watchers, so writing is serialised.
class MidiLogFile {
 public:
  // The file is not owned.
  explicit MidiLogFile(FILE* file);
  // "2026-12-31 04:22:49.123  +0.004 s  out  7 bytes  F0 44 02 00 70 72 F7"
  void Message(const char* direction, const uint8_t* data, size_t size);
  // "2026-12-31 04:22:49.123  +0.004 s  TEXT"
  void Note(const std::string& text);

 private:
  std::string Stamp();

  std::mutex m_mutex;
  FILE* m_file;
  std::chrono::steady_clock::time_point m_start;
};

class LoggingMidiServices : public ForwardingMidiServices {
 public:
  // Neither is owned.
  LoggingMidiServices(MidiServices& inner, MidiLogFile& log);

  MidiResult InOpen(int32_t id, std::unique_ptr<MidiInDevice>& device) override;
  MidiResult OutOpen(int32_t id, std::unique_ptr<MidiOutDevice>& device) override;

  // Logs every input buffer that has come back and is not logged yet: called before a message
  // goes out, so that the log keeps the order in which things happened.
  void FlushInput();

  // An open input device of these services, while it lives.
  class InputFlusher {
   public:
    virtual void LogReturnedBuffers() = 0;

   protected:
    ~InputFlusher() = default;
  };
  void AddInput(InputFlusher* input);
  void RemoveInput(InputFlusher* input);

 private:
  MidiLogFile& m_log;
  std::mutex m_inputsMutex;
  std::vector<InputFlusher*> m_inputs;
};
