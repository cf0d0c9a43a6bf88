// The JACK server stops in the middle of a paced Get of the tamblo program from fz1-sim: the Get
// ends at once (not 30 seconds later with a time-out) with the device's text and one line saying
// what went away, and the run fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/midi_services.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/e2e/paced_get.h"
#include "tests/support/temp_dir.h"

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(CliServerGone, AGetEndsAtOnceSayingTheServerWentAway) {
  JackServer server;
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  TempDir dir, config;
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  ChildProcess sim;
  ASSERT_TRUE(StartPacedGetSim(sim, dir, error)) << error;

  ChildProcess tamblo;
  const std::string piano = dir.File("piano.fzv");
  const std::string log = dir.File("midi.log");
  ASSERT_TRUE(tamblo.Start(
      {TAMBLO_PROGRAM, "--yes", "--in", "fz1-sim", "--out", "fz1-sim", "--log", log, "get", piano},
      dir.File("tamblo.stderr"), error))
      << error;
  // A block in, at the wire rate well before the last.
  WaitForDataMessagesIn(log, 16 + 1, tamblo);
  ASSERT_TRUE(tamblo.Running()) << Text(ReadWholeFile(dir.File("tamblo.stderr")));

  server.Stop();
  const auto stopped = std::chrono::steady_clock::now();
  while (tamblo.Running() && std::chrono::steady_clock::now() < stopped + std::chrono::seconds(40))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto took = std::chrono::steady_clock::now() - stopped;
  const std::string err = Text(ReadWholeFile(dir.File("tamblo.stderr")));
  EXPECT_EQ(tamblo.Stop(), 1) << err;
  EXPECT_LT(took, std::chrono::seconds(5)) << err;
  EXPECT_EQ(err.find("Time out"), std::string::npos) << err;
  const std::string gone = MidiResultText(MIDI_ERR_GONE);
  EXPECT_EQ(Occurrences(err, gone + "\ntamblo: the MIDI server or device went away"), 1u) << err;
  EXPECT_EQ(Occurrences(err, "went away"), 1u) << err;
  EXPECT_FALSE(std::filesystem::exists(piano));
}

}  // namespace
