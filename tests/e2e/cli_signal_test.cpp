// Ctrl+C (SIGINT) and kill (SIGTERM) in the middle of a paced Get: the tamblo program against
// fz1-sim over a private JACK server. It ends with the shell's status, says how far it came,
// keeps what arrived in NAME.partial, leaves an existing NAME as it was, and leaves no port of
// its own on the server.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/jack_fixture.h"
#include "tests/e2e/paced_get.h"
#include "tests/support/temp_dir.h"

namespace {

std::string JackPorts() {
  std::string ports;
  if (FILE* lsp = popen("jack_lsp 2>/dev/null", "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, lsp))
      ports += line;
    pclose(lsp);
  }
  return ports;
}

struct Stop {
  int signal;
  int status;
};

void PrintTo(const Stop& s, std::ostream* os) {
  *os << (s.signal == SIGINT ? "SIGINT" : "SIGTERM");
}

class CliSignal : public ::testing::TestWithParam<Stop> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_server.Start(error)) << error;
    setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
  }

  JackServer m_server;
  ChildProcess m_sim;
  ChildProcess m_tamblo;
  TempDir m_dir;
  TempDir m_config;
};

TEST_P(CliSignal, AStoppedGetKeepsWhatArrivedAndReleasesItsPorts) {
  const Stop& stop = GetParam();
  std::string error;
  ASSERT_TRUE(StartPacedGetSim(m_sim, m_dir, error)) << error;

  const std::string piano = m_dir.File("piano.fzv");
  const std::vector<uint8_t> before = {'k', 'e', 'e', 'p'};
  WriteWholeFile(piano, before);
  const std::string log = m_dir.File("midi.log");
  ASSERT_TRUE(m_tamblo.Start({TAMBLO_PROGRAM, "--yes", "--force", "--in", "fz1-sim", "--out",
                              "fz1-sim", "--log", log, "get", piano},
                             m_dir.File("tamblo.stderr"), error))
      << error;

  // Two blocks in (16 data messages each), at the wire rate well before the ninth.
  WaitForDataMessagesIn(log, 2 * 16 + 1, m_tamblo);
  ASSERT_TRUE(m_tamblo.Running()) << Text(ReadWholeFile(m_dir.File("tamblo.stderr")));
  ASSERT_EQ(kill(m_tamblo.Pid(), stop.signal), 0);

  const auto signalled = std::chrono::steady_clock::now();
  while (m_tamblo.Running() &&
         std::chrono::steady_clock::now() < signalled + std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto took = std::chrono::steady_clock::now() - signalled;
  const std::string err = Text(ReadWholeFile(m_dir.File("tamblo.stderr")));
  EXPECT_EQ(m_tamblo.Stop(), stop.status) << err;
  // Not the wire time of the blocks still to come (several seconds).
  EXPECT_LT(took, std::chrono::seconds(3)) << err;

  // The handler's doing, not the signal's default: it said how far the Get came.
  const size_t at = err.find("Cancelled: ");
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_NE(err.find(" of 9 blocks received, kept in \"" + piano + ".partial\".", at),
            std::string::npos)
      << err;
  EXPECT_EQ(ReadWholeFile(piano), before);
  const std::vector<uint8_t> partial = ReadWholeFile(piano + ".partial");
  EXPECT_GE(partial.size(), 2 * 1024u);
  EXPECT_EQ(partial.size() % 1024, 0u);
  const std::string ports = JackPorts();
  EXPECT_NE(ports.find("fz1-sim"), std::string::npos) << ports;  // the server still answers
  EXPECT_EQ(ports.find("tamblo"), std::string::npos) << ports;
}

// A second signal does not wait for the cleanup: the run ends at once, with the first signal's
// status, and what arrived stays in the partial file, as one line says.
TEST_P(CliSignal, ASecondSignalEndsTheGetAtOnceKeepingWhatArrived) {
  const Stop& stop = GetParam();
  std::string error;
  ASSERT_TRUE(StartPacedGetSim(m_sim, m_dir, error)) << error;
  const std::string piano = m_dir.File("piano.fzv");
  const std::string log = m_dir.File("midi.log");
  ASSERT_TRUE(m_tamblo.Start(
      {TAMBLO_PROGRAM, "--yes", "--in", "fz1-sim", "--out", "fz1-sim", "--log", log, "get", piano},
      m_dir.File("tamblo.stderr"), error))
      << error;
  WaitForDataMessagesIn(log, 2 * 16 + 1, m_tamblo);
  ASSERT_TRUE(m_tamblo.Running()) << Text(ReadWholeFile(m_dir.File("tamblo.stderr")));
  ASSERT_EQ(kill(m_tamblo.Pid(), stop.signal), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(kill(m_tamblo.Pid(), stop.signal == SIGINT ? SIGTERM : SIGINT), 0);
  const auto signalled = std::chrono::steady_clock::now();
  while (m_tamblo.Running() &&
         std::chrono::steady_clock::now() < signalled + std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto took = std::chrono::steady_clock::now() - signalled;
  const std::string err = Text(ReadWholeFile(m_dir.File("tamblo.stderr")));
  EXPECT_EQ(m_tamblo.Stop(), stop.status) << err;
  EXPECT_LT(took, std::chrono::seconds(3)) << err;
  // Either line says where what arrived is: the cleanup's own, if it came first, or the one of
  // the run ended at once.
  EXPECT_TRUE(err.find("tamblo: stopped: what arrived is kept in \"" + piano + ".partial\"\n") !=
                  std::string::npos ||
              err.find(" of 9 blocks received, kept in \"" + piano + ".partial\".") !=
                  std::string::npos)
      << err;
  const std::vector<uint8_t> partial = ReadWholeFile(piano + ".partial");
  EXPECT_GE(partial.size(), 2 * 1024u);
  EXPECT_EQ(partial.size() % 1024, 0u);
  EXPECT_FALSE(std::filesystem::exists(piano));
}

// A MIDI system that does not answer (here a JACK server held stopped) holds the program in a
// call that never looks at the cancel: a signal still ends it, with the shell's status, once the
// few seconds it has to end by itself are over; a second signal ends it at once.
TEST(CliSignalHang, ASignalEndsARunThatWaitsOnAServerThatDoesNotAnswer) {
  struct Case {
    const char* what;
    std::vector<int> signals;
    int status;
    int withinSeconds;
  };
  const Case cases[] = {
      {"SIGTERM alone", {SIGTERM}, 143, 12},
      {"SIGINT, then SIGTERM", {SIGINT, SIGTERM}, 130, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JackServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    TempDir dir, config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ASSERT_EQ(kill(server.Pid(), SIGSTOP), 0);
    ChildProcess tamblo;
    ASSERT_TRUE(tamblo.Start(
        {TAMBLO_PROGRAM, "--yes", "--in", "0", "--out", "0", "get", dir.File("hang.fzv")},
        dir.File("tamblo.stderr"), error))
        << error;
    // Long enough to be held in the server's call.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const bool heldUp = tamblo.Running();
    const auto signalled = std::chrono::steady_clock::now();
    for (const int signal : c.signals) {
      kill(tamblo.Pid(), signal);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    while (tamblo.Running() &&
           std::chrono::steady_clock::now() < signalled + std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto took = std::chrono::steady_clock::now() - signalled;
    const bool ended = !tamblo.Running();
    kill(server.Pid(), SIGCONT);
    const std::string err = Text(ReadWholeFile(dir.File("tamblo.stderr")));
    ASSERT_TRUE(heldUp) << "the run did not wait on the stopped server:\n" << err;
    EXPECT_TRUE(ended) << err;
    EXPECT_EQ(tamblo.Stop(), c.status) << err;
    EXPECT_LT(took, std::chrono::seconds(c.withinSeconds)) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("hang.fzv")));
  }
}

// Not stopped but failed: one line says where the part that arrived was kept.
TEST(CliFailedGet, SaysWhereThePartThatArrivedIs) {
  JackServer server;
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  TempDir dir, config;
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  ChildProcess sim;
  // The first data message of the second block has a wrong checksum.
  ASSERT_TRUE(sim.Start({Fz1SimPath(), "--name", "fz1-sim", "--once", "--make", "voice",
                         "--get-on-connect", "--fault", "wrong-checksum", "--fault-at", "17"},
                        dir.File("fz1-sim.stderr"), error))
      << error;
  ASSERT_TRUE(sim.WaitForLine("ready", kLineTimeoutMs));
  ChildProcess tamblo;
  const std::string piano = dir.File("piano.fzv");
  ASSERT_TRUE(
      tamblo.Start({TAMBLO_PROGRAM, "--yes", "--in", "fz1-sim", "--out", "fz1-sim", "get", piano},
                   dir.File("tamblo.stderr"), error))
      << error;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (tamblo.Running() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string err = Text(ReadWholeFile(dir.File("tamblo.stderr")));
  EXPECT_EQ(tamblo.Stop(), 1) << err;
  EXPECT_NE(err.find("checksum error, try again!\ntamblo: 1 of 9 blocks received, kept in \"" +
                     piano + ".partial\".\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(ReadWholeFile(piano + ".partial").size(), 1024u);
  EXPECT_FALSE(std::filesystem::exists(piano));
}

// Each JACK test program, its servers and the programs it starts have a /dev/shm of their own:
// a lock that another process on the machine left in libjack's database there cannot reach them.
TEST(JackTestShm, TheServerAndItsClientsUseADevShmOfTheTestsOwn) {
  // The last mount on /dev/shm is the one seen there: the fixture's own tmpfs.
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line, shm;
  while (std::getline(mounts, line))
    if (line.find(" /dev/shm ") != std::string::npos)
      shm = line;
  EXPECT_NE(shm.find(" tmpfs tamblo-test-shm "), std::string::npos) << shm;

  JackServer server;
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  TempDir dir;
  ChildProcess sim;
  ASSERT_TRUE(sim.Start({Fz1SimPath(), "--name", "fz1-sim"}, dir.File("fz1-sim.stderr"), error))
      << error;
  ASSERT_TRUE(sim.WaitForLine("ready", kLineTimeoutMs));
  // libjack's database, as the clients made it, is in the test's own /dev/shm.
  const std::string db = "/dev/shm/jack_db-" + std::to_string(getuid());
  EXPECT_TRUE(std::filesystem::is_directory(db)) << db;
  EXPECT_NE(JackPorts().find("fz1-sim:in"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignal,
                         ::testing::Values(Stop{SIGINT, 130}, Stop{SIGTERM, 143}),
                         [](const auto& info) {
                           return std::string(info.param.signal == SIGINT ? "Sigint" : "Sigterm");
                         });

}  // namespace
