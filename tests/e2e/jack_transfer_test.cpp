// A voice both ways between CMidiEndpoint on the RtMidi backend and fz1-sim, a separate process,
// across a private JACK server; one of fz1-sim's faults seen by the endpoint; and the program's
// own calls made to fail, as over the in-process cable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi/midi_endpoint.h"
#include "platform/midi/system_midi_backends.h"
#include "settings/device_selection.h"
#include "sim/simulated_sampler.h"
#include "sim/simulator_session.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/support/fault_injection.h"
#include "tests/support/hex_dump.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/system_midi_stack.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_context.h"
#include "transfer/transfer_context.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kLineTimeoutMs = 20000;

// "" when equal, else where they first differ with the bytes around it.
std::string Difference(const uint8_t* got, size_t gotSize, const uint8_t* want, size_t wantSize) {
  size_t size = std::min(gotSize, wantSize);
  size_t at = static_cast<size_t>(std::mismatch(got, got + size, want).first - got);
  if (at == size && gotSize == wantSize)
    return "";
  size_t from = at & ~size_t{15};
  return "first difference at byte " + std::to_string(at) + " (sizes " + std::to_string(gotSize) +
         ", " + std::to_string(wantSize) + ")\ngot:  " +
         HexDump(got + std::min(from, gotSize),
                 std::min<size_t>(32, gotSize - std::min(from, gotSize))) +
         "\nwant: " +
         HexDump(want + std::min(from, wantSize),
                 std::min<size_t>(32, wantSize - std::min(from, wantSize)));
}

class JackTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_server.Start(error)) << error;
    m_services = SystemMidiStack();
    context.midi = m_services.get();
  }
  // Puts back the choice StartSimulator makes.
  void TearDown() override {
    g_nMidiInDev = m_inBefore;
    g_nMidiOutDev = m_outBefore;
  }

  // Starts fz1-sim with `args`, waits for its ports and chooses them as the devices.
  void StartSimulator(std::vector<std::string> args) {
    args.insert(args.begin(), {Fz1SimPath(), "--name", "fz1-sim"});
    std::string error;
    ASSERT_TRUE(m_sim.Start(args, m_dir.File("fz1-sim.stderr"), error)) << error;
    ASSERT_TRUE(m_sim.WaitForLine("ready", kLineTimeoutMs)) << SimulatorOutput();
    int32_t in = DeviceIndexOf(*m_services, true, "fz1-sim:out");
    int32_t out = DeviceIndexOf(*m_services, false, "fz1-sim:in");
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    g_nMidiInDev = static_cast<int16_t>(in);
    g_nMidiOutDev = static_cast<int16_t>(out);
    context.midiInDev = g_nMidiInDev;
    context.midiOutDev = g_nMidiOutDev;
  }

  std::string SimulatorOutput() {
    std::string text = "fz1-sim said:\n";
    for (const std::string& line : m_sim.Lines())
      text += "  " + line + "\n";
    Bytes err = ReadWholeFile(m_dir.File("fz1-sim.stderr"));
    return text + "stderr: " + std::string(err.begin(), err.end());
  }

  ScriptedUserInterface m_ui;
  CancelRequest m_cancel;
  // The real clock runs the waits; only the limits are shortened, to keep a failure short.
  TransferContext context = ShortLimits(TestContext(m_ui, DefaultSteadyClock(), m_cancel));
  static TransferContext ShortLimits(TransferContext limited) {
    limited.timing = MidiTiming{5000, 100};
    return limited;
  }
  TempDir m_dir;
  JackServer m_server;
  std::unique_ptr<MidiServices> m_services;
  ChildProcess m_sim;
  int16_t m_inBefore = g_nMidiInDev;
  int16_t m_outBefore = g_nMidiOutDev;
};

}  // namespace

TEST_F(JackTransfer, GetReceivesTheVoiceTheSamplerHolds) {
  SimDump voice = MakeVoiceDump(4);
  std::string path = m_dir.File("voice.fzv");
  ASSERT_TRUE(SaveDumpFile(path, voice));
  std::string error;
  // The voice as fz1-sim will send it: block 0 with the file's trailer.
  SimDump loaded;
  ASSERT_TRUE(LoadDumpFile(path, loaded, error)) << error;
  for (size_t b = 0; b < voice.blocks.size(); ++b)
    ASSERT_TRUE(loaded.BlockAt(b, voice.blocks[b]));
  StartSimulator({"--load", path, "--get-on-connect", "--once"});

  {
    CMidiEndpoint source(EndpointRole::kSource, context);
    ASSERT_EQ(DUMP_OK, source.Open());
    DumpHeader header;
    ASSERT_EQ(DUMP_OK, source.ReadHeader(&header)) << SimulatorOutput();
    EXPECT_EQ(voice.header.dataType, header.dataType);
    EXPECT_EQ(voice.header.voiceCount, header.voiceCount);
    EXPECT_EQ(voice.header.waveBlocks, header.waveBlocks);
    ASSERT_EQ(voice.blocks.size(), header.totalBlocks);
    for (size_t b = 0; b < voice.blocks.size(); ++b) {
      DumpBlock block;
      ASSERT_EQ(DUMP_OK, source.ReadBlock(&block)) << "block " << b << "\n" << SimulatorOutput();
      EXPECT_EQ("", Difference(block.bytes.data(), kDumpBlockSize, voice.blocks[b].bytes.data(),
                               kDumpBlockSize))
          << "block " << b;
    }
    EXPECT_EQ(DUMP_OK, source.Close());
  }
  EXPECT_TRUE(m_sim.WaitForLine("get done", kLineTimeoutMs)) << SimulatorOutput();
  EXPECT_EQ(std::vector<std::string>{kGetPromptText}, m_ui.Messages());
}

TEST_F(JackTransfer, SendDeliversTheVoiceTheSamplerSaves) {
  std::string saveDir = m_dir.File("received");
  std::filesystem::create_directory(saveDir);
  StartSimulator({"--save-received", saveDir, "--once"});
  SimDump voice = MakeVoiceDump(4, 1000.0);

  {
    CMidiEndpoint destination(EndpointRole::kDestination, context);
    ASSERT_EQ(DUMP_OK, destination.Open());
    ASSERT_EQ(DUMP_OK, destination.WriteHeader(voice.header)) << SimulatorOutput();
    for (size_t b = 0; b < voice.blocks.size(); ++b) {
      DumpBlock block = voice.blocks[b];
      ASSERT_EQ(DUMP_OK, destination.WriteBlock(&block)) << "block " << b << "\n"
                                                         << SimulatorOutput();
    }
    EXPECT_EQ(DUMP_OK, destination.Close());
  }
  std::string line;
  ASSERT_TRUE(m_sim.WaitForLine("send done", kLineTimeoutMs, &line)) << SimulatorOutput();
  size_t at = line.find("saved=");
  ASSERT_NE(std::string::npos, at) << line;

  std::string expectedPath = m_dir.File("expected.fzv");
  ASSERT_TRUE(SaveDumpFile(expectedPath, voice));
  Bytes saved = ReadWholeFile(line.substr(at + 6));
  Bytes expected = ReadWholeFile(expectedPath);
  EXPECT_EQ("", Difference(saved.data(), saved.size(), expected.data(), expected.size()));
  EXPECT_EQ(std::vector<std::string>{kSendPromptText}, m_ui.Messages());
}

TEST_F(JackTransfer, AFaultOfTheSamplerReachesTheEndpoint) {
  // Message 3 of a Get is the third data message of block 0.
  StartSimulator({"--make", "voice", "--voice-blocks", "1", "--fault", "wrong-checksum",
                  "--fault-at", "3", "--get-on-connect"});
  CMidiEndpoint source(EndpointRole::kSource, context);
  ASSERT_EQ(DUMP_OK, source.Open());
  DumpHeader header;
  ASSERT_EQ(DUMP_OK, source.ReadHeader(&header)) << SimulatorOutput();
  DumpBlock block;
  EXPECT_EQ(DUMP_FAILED, source.ReadBlock(&block));
  EXPECT_EQ((std::vector<std::string>{kGetPromptText, kChecksumErrorText}), m_ui.Messages());
}

namespace {

// What a Send of a one-block voice made of each step, and what the user saw.
struct SendOutcome {
  std::vector<DumpStatus> statuses;  // Open, WriteHeader, WriteBlock..., Close, up to a failure
  std::vector<std::string> messages;
};

SendOutcome SendVoiceThrough(const TransferContext& over, MidiServices& services,
                             ScriptedUserInterface& ui, MidiCall call, int nth, MidiResult code) {
  FaultInjectingMidiServices faults(services);
  faults.FailCall(call, code, nth);
  TransferContext context = over;
  context.midi = &faults;
  ui.ClearEvents();
  SendOutcome outcome;
  const SimDump voice = MakeVoiceDump(1);
  {
    CMidiEndpoint destination(EndpointRole::kDestination, context);
    DumpStatus status = destination.Open();
    outcome.statuses.push_back(status);
    if (status == DUMP_OK) {
      status = destination.WriteHeader(voice.header);
      outcome.statuses.push_back(status);
    }
    for (size_t b = 0; status == DUMP_OK && b < voice.blocks.size(); ++b) {
      DumpBlock block = voice.blocks[b];
      status = destination.WriteBlock(&block);
      outcome.statuses.push_back(status);
    }
    if (status == DUMP_OK)
      outcome.statuses.push_back(destination.Close());
  }
  outcome.messages = ui.Messages();
  return outcome;
}

struct OwnFault {
  const char* name;
  MidiCall call;
  int nth;
  MidiResult code;
};

}  // namespace

// The program's own calls failing end a Send over JACK exactly as they do over the in-process
// cable: the same steps fail, with the same messages.
TEST_F(JackTransfer, OwnCallsThatFailEndASendAsOverTheCable) {
  const OwnFault faults[] = {
      {"OutputOpen", MidiCall::kOutOpen, 0, MIDI_ERR_ALLOCATED},
      {"InputStart", MidiCall::kInStart, 0, MIDI_ERR_NOTREADY},
      {"FirstSend", MidiCall::kOutLongMsg, 0, MIDI_ERR_SENDFAILED},
      {"ThirdSend", MidiCall::kOutLongMsg, 2, MIDI_ERR_SENDFAILED},
  };
  for (const OwnFault& f : faults) {
    SCOPED_TRACE(f.name);
    SendOutcome overCable;
    {
      SimulatorSession cable;
      // The session has chosen its devices: a context made now opens them.
      overCable = SendVoiceThrough(ShortLimits(TestContext(m_ui, DefaultSteadyClock(), m_cancel)),
                                   cable.Services(), m_ui, f.call, f.nth, f.code);
    }
    StartSimulator({});
    const SendOutcome overJack =
        SendVoiceThrough(context, *m_services, m_ui, f.call, f.nth, f.code);
    m_sim.Stop();
    EXPECT_EQ(overJack.statuses, overCable.statuses);
    EXPECT_EQ(overJack.messages, overCable.messages);
    EXPECT_NE(overJack.statuses.back(), DUMP_OK);
  }
}
