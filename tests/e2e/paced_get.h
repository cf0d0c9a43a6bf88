// The common part of the tests that stop the tamblo program in the middle of a paced Get from
// fz1-sim: starting fz1-sim for it, and waiting until the Get is under way.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/jack_fixture.h"
#include "tests/support/temp_dir.h"

constexpr int kLineTimeoutMs = 30000;

inline std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The data messages the log has seen come in so far.
inline int DataMessagesIn(const std::string& logPath) {
  std::error_code error;
  if (!std::filesystem::exists(logPath, error))
    return 0;
  const std::string log = Text(ReadWholeFile(logPath));
  int count = 0;
  for (size_t at = log.find("in   136 bytes"); at != std::string::npos;
       at = log.find("in   136 bytes", at + 1))
    ++count;
  return count;
}

// fz1-sim, named "fz1-sim", paced, sending an 8-block voice once the host listens; true once it
// is ready. Its standard error goes to fz1-sim.stderr in `dir`.
inline bool StartPacedGetSim(ChildProcess& sim, const TempDir& dir, std::string& error) {
  return sim.Start({Fz1SimPath(), "--name", "fz1-sim", "--once", "--paced", "--make", "voice",
                    "--voice-blocks", "8", "--get-on-connect"},
                   dir.File("fz1-sim.stderr"), error) &&
         sim.WaitForLine("ready", kLineTimeoutMs);
}

// Waits until the log shows `messages` data messages in, the program ends, or a minute passes.
inline void WaitForDataMessagesIn(const std::string& logPath, int messages, ChildProcess& tamblo) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (DataMessagesIn(logPath) < messages && tamblo.Running() &&
         std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
