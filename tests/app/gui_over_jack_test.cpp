// The GUI's first run against fz1-sim, a separate process, over a private JACK server: with the
// simulator's ports the only MIDI devices and nothing stored, a Get goes through them without a
// word about the device choice.
#include <string>
#include <vector>

#include "midi/midi_endpoint.h"
#include "sim/simulated_sampler.h"
#include "tests/app/gui_fixture.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/support/hex_dump.h"
#include "tests/support/system_midi_stack.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kLineTimeoutMs = 30000;

class GuiOverJack : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::string error;
    ASSERT_TRUE(m_server.Start(error)) << error;
    ASSERT_TRUE(m_sim.Start(
        {Fz1SimPath(), "--name", "fz1-sim", "--once", "--make", "voice", "--get-on-connect"},
        m_dir.File("fz1-sim.stderr"), error))
        << error;
    ASSERT_TRUE(m_sim.WaitForLine("ready", kLineTimeoutMs)) << SimulatorOutput();
    // Made after the server is up: the services meet this server only.
    m_services = SystemMidiStack();
    ASSERT_TRUE(m_services);
    UseMidiServices(*m_services);
  }
  void TearDown() override {
    GuiFixture::TearDown();
    m_services.reset();
  }
  std::string SimulatorOutput() {
    std::string text = "fz1-sim said:\n";
    for (const std::string& line : m_sim.Lines())
      text += "  " + line + "\n";
    const std::vector<uint8_t> err = ReadWholeFile(m_dir.File("fz1-sim.stderr"));
    return text + "stderr: " + std::string(err.begin(), err.end());
  }

  JackServer m_server;
  ChildProcess m_sim;
  TempDir m_dir;
  std::unique_ptr<MidiServices> m_services;
};

TEST_F(GuiOverJack, AFirstRunGetsThroughTheLoneDevices) {
  CMainFrame& frame = Start();
  if (g_midiInNames.size() != 1 || g_midiOutNames.size() != 1)
    GTEST_SKIP() << "this machine has MIDI ports of its own";
  EXPECT_EQ(g_nMidiInDev, 0);
  EXPECT_EQ(g_nMidiOutDev, 0);

  script.ThenFile(m_dir.File("first"));
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kGetPromptText}) << SimulatorOutput();
  EXPECT_TRUE(m_sim.WaitForLine("get done", kLineTimeoutMs)) << SimulatorOutput();
  const std::string reference = m_dir.File("reference");
  ASSERT_TRUE(SaveDumpFile(reference, MakeVoiceDump(8)));
  EXPECT_EQ(HexDump(ReadWholeFile(m_dir.File("first.fzv"))), HexDump(ReadWholeFile(reference)));
  EXPECT_EQ(frame.StatusText().toStdString(), "Received 9 blocks into first.fzv");
}

}  // namespace
