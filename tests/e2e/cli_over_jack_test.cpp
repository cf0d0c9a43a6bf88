// The tamblo program against fz1-sim, a separate process, across a private JACK server: the
// devices it lists, and get and send of every kind of dump with --in and --out by name, the
// files compared byte for byte with what the sampler holds or saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <ostream>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sim/simulated_sampler.h"
#include "tests/cli/run_tamblo.h"
#include "tests/e2e/jack_fixture.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kLineTimeoutMs = 30000;

using Args = std::vector<std::string>;

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A voice of its own sound and name (the 12 bytes at 178 of its parameter block).
SimDump NamedVoice(const std::string& name, double frequency) {
  SimDump dump = MakeVoiceDump(3, frequency);
  uint8_t* field = dump.blocks[0].bytes.data() + 178;
  std::fill(field, field + 12, uint8_t{0});
  std::copy(name.begin(), name.end(), field);
  return dump;
}

class CliOverJack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_server.Start(error)) << error;
  }

  // Starts fz1-sim with `args` and waits until its ports are there; with `once`, it ends after
  // the first transfer.
  void StartSimulator(std::vector<std::string> args, bool once = true) {
    args.insert(args.begin(), {Fz1SimPath(), "--name", "fz1-sim"});
    if (once)
      args.insert(args.begin() + 3, "--once");
    std::string error;
    ASSERT_TRUE(m_sim.Start(args, m_dir.File("fz1-sim.stderr"), error)) << error;
    ASSERT_TRUE(m_sim.WaitForLine("ready", kLineTimeoutMs)) << SimulatorOutput();
  }
  std::string SimulatorOutput() {
    std::string text = "fz1-sim said:\n";
    for (const std::string& line : m_sim.Lines())
      text += "  " + line + "\n";
    return text + "stderr: " + Text(ReadWholeFile(m_dir.File("fz1-sim.stderr")));
  }
  TambloRun Tamblo(std::vector<std::string> args) {
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string());
  }
  // The bytes of the dump file tamblo's simulated sampler run writes for the same Get: the
  // reference for a WAV file.
  std::string ReferenceGet(const std::string& simDump, const std::string& name) {
    TempDir dir;
    const TambloRun run = RunTamblo({"--simulator", "--yes", "--sim-dump", simDump, "get", name},
                                    dir.Path().string(), m_config.Path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    return HexDump(ReadWholeFile(dir.File(name)));
  }
  std::string DumpFileBytes(const SimDump& dump) {
    const std::string path = m_dir.File("reference");
    EXPECT_TRUE(SaveDumpFile(path, dump));
    return HexDump(ReadWholeFile(path));
  }

  JackServer m_server;
  ChildProcess m_sim;
  TempDir m_dir;     // fz1-sim's files
  TempDir m_work;    // tamblo's files
  TempDir m_config;  // tamblo's profile
};

// The line of the device marked as chosen in one section of tamblo devices' listing.
std::string MarkedLine(const std::string& section) {
  const size_t mark = section.find("\n  * ");
  if (mark == std::string::npos)
    return "";
  return section.substr(mark + 1, section.find('\n', mark + 1) - mark - 1);
}

struct Listing {
  std::string in, out;
};
Listing SplitListing(const std::string& text) {
  const size_t outAt = text.find("MIDI output devices:");
  return {text.substr(0, outAt), outAt == std::string::npos ? "" : text.substr(outAt)};
}

TEST_F(CliOverJack, DevicesListsTheSimulatorsPortsAndMarksThoseChosenByName) {
  StartSimulator({});
  const TambloRun run = Tamblo({"devices", "--in", "fz1-sim", "--out", "fz1-sim"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const Listing listing = SplitListing(run.out);
  EXPECT_NE(MarkedLine(listing.in).find("fz1-sim:out"), std::string::npos) << run.out;
  EXPECT_NE(MarkedLine(listing.out).find("fz1-sim:in"), std::string::npos) << run.out;
}

struct Kind {
  const char* make;  // fz1-sim's --make and tamblo's --sim-dump
  const char* file;
  SimDump (*dump)();
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Kind& c, std::ostream* os) {
  *os << c.make;
}

SimDump EightBlockVoice() {
  return MakeVoiceDump(8);
}

const Kind kKinds[] = {
    {"voice", "voice.fzv", EightBlockVoice},  {"voice", "voice.wav", EightBlockVoice},
    {"bank", "bank.fzb", MakeBankDump},       {"full", "full.fzf", MakeFullDump},
    {"effect", "effect.fze", MakeEffectDump},
};

class CliOverJackKinds : public CliOverJack, public ::testing::WithParamInterface<Kind> {};

TEST_P(CliOverJackKinds, GetWritesWhatTheSamplerHolds) {
  const Kind& kind = GetParam();
  StartSimulator({"--make", kind.make, "--get-on-connect"});
  const TambloRun run = Tamblo(
      {"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "--log", "midi.log", "get", kind.file});
  ASSERT_EQ(run.status, 0) << run.err << "\n" << SimulatorOutput();
  EXPECT_EQ(run.out, std::string("Received into ") + kind.file + "\n");
  EXPECT_TRUE(m_sim.WaitForLine("get done", kLineTimeoutMs)) << SimulatorOutput();

  // The log is written from the backend's thread as each message comes in.
  const std::string log = Text(ReadWholeFile(m_work.File("midi.log")));
  EXPECT_EQ(LoggedCommands(log), GetCommands(kind.dump().blocks.size())) << log;

  const std::string got = HexDump(ReadWholeFile(m_work.File(kind.file)));
  if (std::string(kind.file).ends_with(".wav"))
    EXPECT_EQ(got, ReferenceGet(kind.make, kind.file));
  else
    EXPECT_EQ(got, DumpFileBytes(kind.dump()));
}

TEST_P(CliOverJackKinds, SendDeliversTheFileToTheSampler) {
  const Kind& kind = GetParam();
  const std::string wav = std::string(kind.file).ends_with(".wav") ? kind.file : "";
  // A dump file as tamblo writes it; a WAV file as tamblo writes it, which the sampler must
  // receive as the voice that tamblo convert makes of it.
  std::string expected;
  if (wav.empty()) {
    ASSERT_TRUE(SaveDumpFile(m_work.File(kind.file), kind.dump()));
    expected = HexDump(ReadWholeFile(m_work.File(kind.file)));
  } else {
    TambloRun run = Tamblo({"--simulator", "--yes", "get", wav});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Tamblo({"--yes", "convert", wav, "converted.fzv"});
    ASSERT_EQ(run.status, 0) << run.err;
    expected = HexDump(ReadWholeFile(m_work.File("converted.fzv")));
  }
  const std::string saveDir = m_dir.File("received");
  std::filesystem::create_directory(saveDir);
  StartSimulator({"--save-received", saveDir});

  const TambloRun run = Tamblo({"send", kind.file, "--yes", "--in", "fz1-sim", "--out", "fz1-sim"});
  ASSERT_EQ(run.status, 0) << run.err << "\n" << SimulatorOutput();
  EXPECT_EQ(run.err, "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]\n");
  std::string line;
  ASSERT_TRUE(m_sim.WaitForLine("send done", kLineTimeoutMs, &line)) << SimulatorOutput();
  const size_t at = line.find("saved=");
  ASSERT_NE(at, std::string::npos) << line;
  EXPECT_EQ(HexDump(ReadWholeFile(line.substr(at + 6))), expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CliOverJackKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           name[name.find('.')] = '_';
                           return name;
                         });

// The profile as the GUI leaves it, with the devices since come back at other indices: the
// stored names find them, and the stored choice is used without --in and --out.
TEST_F(CliOverJack, GetUsesTheStoredDevicesFoundAgainByName) {
  StartSimulator({"--make", "effect", "--get-on-connect"});
  const TambloRun listing = Tamblo({"devices", "--in", "fz1-sim", "--out", "fz1-sim"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  // "  * 3  JACK fz1-sim:out": the name follows the index.
  const auto nameOf = [](const std::string& line) {
    const size_t start = line.find("  ", 4) + 2;
    return line.substr(start);
  };
  const Listing marked = SplitListing(listing.out);
  const std::string ini =
      "[TAMBLO]\nMIDIINDEV=40\nMIDIOUTDEV=41\nMIDIINNAME=" + nameOf(MarkedLine(marked.in)) +
      "\nMIDIOUTNAME=" + nameOf(MarkedLine(marked.out)) + "\n";
  std::filesystem::create_directories(m_config.Path() / "tamblo");
  WriteWholeFile(m_config.File("tamblo/tamblo.ini"), {ini.begin(), ini.end()});

  const TambloRun run = Tamblo({"--yes", "get", "fx.fze"});
  ASSERT_EQ(run.status, 0) << run.err << "\n" << ini << SimulatorOutput();
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("fx.fze"))), DumpFileBytes(MakeEffectDump()));
  EXPECT_EQ(Text(ReadWholeFile(m_config.File("tamblo/tamblo.ini"))), ini)
      << "a command line run leaves the stored choice as it was";
}

// Any audio file across a real MIDI server: a 44.1 kHz stereo FLAC file made a 36000 Hz voice
// before the devices open, received as the voice dump that convert makes of the same file.
TEST_F(CliOverJack, SendResampleDeliversTheVoiceConvertMakes) {
  const std::string flac = m_work.File("Cello.flac");
  ASSERT_EQ(std::system(("sox -r 44100 -n -r 44100 -c 2 -b 16 " + flac +
                         " synth 1 sine 220 gain -3 2>/dev/null")
                            .c_str()),
            0);
  TambloRun run = Tamblo({"convert", "--resample", "Cello.flac", "expected.fzv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string expected = HexDump(ReadWholeFile(m_work.File("expected.fzv")));

  const std::string saveDir = m_dir.File("received");
  std::filesystem::create_directory(saveDir);
  StartSimulator({"--save-received", saveDir});
  run =
      Tamblo({"send", "--resample", "Cello.flac", "--yes", "--in", "fz1-sim", "--out", "fz1-sim"});
  ASSERT_EQ(run.status, 0) << run.err << "\n" << SimulatorOutput();
  EXPECT_EQ(run.err,
            "Cello.flac: 44100 Hz stereo 16-bit FLAC made into a 36000 Hz mono voice of 36000 "
            "frames (1.00 s)\nSet FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]\n");
  std::string line;
  ASSERT_TRUE(m_sim.WaitForLine("send done", kLineTimeoutMs, &line)) << SimulatorOutput();
  const size_t at = line.find("saved=");
  ASSERT_NE(at, std::string::npos) << line;
  EXPECT_EQ(HexDump(ReadWholeFile(line.substr(at + 6))), expected);
}

}  // namespace

// What the "MIDI Drivers" dialog's OK stores, stored from the command line; the next run uses it
// without --in and --out.
TEST_F(CliOverJack, DevicesStoresAChoiceThatTheNextRunUses) {
  StartSimulator({"--make", "effect", "--get-on-connect"});
  const TambloRun stored = Tamblo({"devices", "--choose-in", "fz1-sim", "--choose-out", "fz1-sim"});
  ASSERT_EQ(stored.status, 0) << stored.err;
  const Listing marked = SplitListing(stored.out);
  EXPECT_NE(MarkedLine(marked.in).find("fz1-sim:out"), std::string::npos) << stored.out;
  EXPECT_NE(MarkedLine(marked.out).find("fz1-sim:in"), std::string::npos) << stored.out;
  const std::string ini = Text(ReadWholeFile(m_config.File("tamblo/tamblo.ini")));
  for (const char* entry : {"MIDIINDEV=", "MIDIOUTDEV=", "MIDIINNAME=", "MIDIOUTNAME="})
    EXPECT_NE(ini.find(entry), std::string::npos) << entry << "\n" << ini;

  const TambloRun refused = Tamblo({"devices", "--choose-out", "no such device"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("No MIDI output device is called \"no such device\""),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(Text(ReadWholeFile(m_config.File("tamblo/tamblo.ini"))), ini);

  // The simulator ends after this transfer (--once).
  const TambloRun run = Tamblo({"--yes", "get", "fx.fze"});
  ASSERT_EQ(run.status, 0) << run.err << "\n" << ini << SimulatorOutput();
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("fx.fze"))), DumpFileBytes(MakeEffectDump()));
}

TEST_F(CliOverJack, AStoredDeviceThatIsNotThereSaysWhichDevicesThereAre) {
  StartSimulator({});
  const std::string ini = "[TAMBLO]\nMIDIINDEV=0\nMIDIOUTDEV=40\n";
  std::filesystem::create_directories(m_config.Path() / "tamblo");
  WriteWholeFile(m_config.File("tamblo/tamblo.ini"), {ini.begin(), ini.end()});
  const TambloRun run = Tamblo({"--yes", "get", "fx.fze"});
  EXPECT_EQ(run.status, 1);
  const std::string deviceText = "The MIDI device identifier is out of range.\n";
  const size_t at = run.err.find(deviceText);
  ASSERT_NE(at, std::string::npos) << run.err;
  const std::string next = run.err.substr(at + deviceText.size());
  EXPECT_EQ(next.rfind("tamblo: there is no MIDI output device 40; the output devices are 0 ", 0),
            0u)
      << run.err;
  EXPECT_NE(next.find("fz1-sim:in\""), std::string::npos) << run.err;
  EXPECT_NE(next.find(": give --out DEV, or store a choice with tamblo devices --choose-out DEV\n"
                      "Error ,Send data a\n"),
            std::string::npos)
      << run.err;
}

// fz1-sim as the sampler's panel: a host that listens quietly gets the next dump, one that sends
// (a Send) is left to it; Enter and SIGUSR1 start a dump by hand. Several dumps go in turn.
TEST_F(CliOverJack, TheSimulatorSendsWhenAHostWaitsAndNeverIntoASend) {
  ASSERT_TRUE(SaveDumpFile(m_work.File("sent.fzv"), MakeVoiceDump(3)));
  StartSimulator({"--dump", "effect", "--dump", "bank", "--get-when-waiting", "300"}, false);
  TambloRun run = Tamblo({"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "send", "sent.fzv"});
  ASSERT_EQ(run.status, 0) << run.err << "\n" << SimulatorOutput();
  ASSERT_TRUE(m_sim.WaitForLine("send done blocks=4", kLineTimeoutMs)) << SimulatorOutput();
  for (const char* name : {"fx.fze", "b.fzb"}) {
    run = Tamblo({"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "get", name});
    ASSERT_EQ(run.status, 0) << run.err << "\n" << SimulatorOutput();
    ASSERT_TRUE(m_sim.WaitForLine("get done", kLineTimeoutMs)) << SimulatorOutput();
  }
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("fx.fze"))), DumpFileBytes(MakeEffectDump()));
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("b.fzb"))), DumpFileBytes(MakeBankDump()));
  for (const std::string& line : m_sim.Lines())
    EXPECT_EQ(line.find("failed"), std::string::npos) << SimulatorOutput();
}

TEST_F(CliOverJack, EnterAndSigusr1StartADumpByHand) {
  StartSimulator({"--make", "effect"}, false);
  for (const bool bySignal : {true, false}) {
    SCOPED_TRACE(bySignal ? "SIGUSR1" : "Enter");
    auto running =
        StartTamblo({"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "get", "fx.fze", "--force"},
                    m_work.Path().string(), m_config.Path().string());
    // Nothing is sent unasked.
    EXPECT_FALSE(m_sim.WaitForLine("get started", 1500)) << SimulatorOutput();
    if (bySignal)
      ASSERT_EQ(kill(m_sim.Pid(), SIGUSR1), 0);
    else
      ASSERT_TRUE(m_sim.WriteLine(""));
    const TambloRun run = running->Finish();
    ASSERT_EQ(run.status, 0) << run.err << "\n" << SimulatorOutput();
    EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("fx.fze"))), DumpFileBytes(MakeEffectDump()));
    ASSERT_TRUE(m_sim.WaitForLine("get done", kLineTimeoutMs)) << SimulatorOutput();
  }
}

// tamblo archive across a real MIDI server: fz1-sim sends twenty dumps one after another to the
// archive, which stays connected, and cuts one more off in the middle; every whole one arrives
// under its content's name as the program writes it, the cut one is kept as a partial file and
// the next still arrives.
TEST_F(CliOverJack, ArchiveTakesTwentyDumpsInARowAndKeepsOneCutOffAsPartial) {
  std::vector<SimDump> dumps;
  std::vector<std::string> names;
  Args args;
  const auto add = [&](SimDump dump, const std::string& name) {
    const std::string path = m_dir.File("d" + std::to_string(dumps.size()) + ".fzv");
    ASSERT_TRUE(SaveDumpFile(path, dump));
    args.insert(args.end(), {"--dump", path});
    dumps.push_back(std::move(dump));
    names.push_back(name);
  };
  for (int i = 0; i < 20; ++i) {
    if (i == 10)
      add(NamedVoice("CUT", 99), "");  // the eleventh dump falls silent in its second block
    if (i == 15) {
      add(MakeBankDump(), "bank");
      continue;
    }
    const std::string name = std::string("V").append(std::to_string(i));
    add(NamedVoice(name, 200.0 + 25 * i), name + ".fzv");
  }
  args.insert(args.end(), {"--get-when-waiting", "200", "--fault", "silence", "--fault-at", "20",
                           "--fault-dump", "11"});
  StartSimulator(args, false);
  const TambloRun run = Tamblo({"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "archive", "lib",
                                "--count", std::to_string(dumps.size())});
  EXPECT_EQ(run.status, 1) << run.err << "\n" << SimulatorOutput();
  const std::vector<std::string> out = SplitLines(run.out);
  ASSERT_EQ(out.size(), dumps.size() + 1) << run.out << run.err << "\n" << SimulatorOutput();
  for (size_t i = 0; i < dumps.size(); ++i) {
    SCOPED_TRACE(i);
    if (names[i].empty()) {
      EXPECT_EQ(out[i], "Failed: 1 of 4 blocks received, kept in \"lib/CUT.fzv.partial\".");
      EXPECT_EQ(ReadWholeFile(m_work.File("lib/CUT.fzv.partial")).size(), 1024u);
      continue;
    }
    std::string name = names[i];
    if (name == "bank") {
      const size_t at = out[i].find("lib/bank ");
      ASSERT_NE(at, std::string::npos) << out[i];
      name = out[i].substr(at + 4);
    }
    EXPECT_TRUE(out[i].ends_with("into lib/" + name)) << out[i];
    EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("lib/" + name))), DumpFileBytes(dumps[i]));
  }
  EXPECT_TRUE(out.back().starts_with("Archive: 20 received, 0 duplicates, 1 failed; "))
      << out.back();
  EXPECT_NE(run.err.find("Time out, try again\n"), std::string::npos) << run.err;
  // Each file received is in the library, as archived; the partial one is not.
  const TambloRun listed = Tamblo({"library", "list", "--json"});
  size_t archived = 0;
  for (size_t at = 0; (at = listed.out.find("\"origin\": \"archived\"", at)) != std::string::npos;
       ++at)
    ++archived;
  EXPECT_EQ(archived, 20u) << listed.out;
  EXPECT_EQ(listed.out.find("CUT"), std::string::npos) << listed.out;
}

// The sampler's user takes a while to press SAVE EXEC: the console says it is waiting, once.
TEST_F(CliOverJack, AGetThatWaitsForTheSamplerSaysSo) {
  StartSimulator({"--make", "effect", "--get-after-ms", "6000"});
  const TambloRun run = Tamblo({"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "get", "fx.fze"});
  ASSERT_EQ(run.status, 0) << run.err << "\n" << SimulatorOutput();
  EXPECT_EQ(run.err,
            "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ\n"
            "waiting for the sampler... (Ctrl+C to stop)\n");
  EXPECT_EQ(HexDump(ReadWholeFile(m_work.File("fx.fze"))), DumpFileBytes(MakeEffectDump()));
}

TEST_F(CliOverJack, DevicesWithNoPortsToListSaysWhatItFound) {
  const TambloRun run = Tamblo({"devices"});
  EXPECT_EQ(run.status, 0) << run.err;
  if (run.out != "MIDI input devices: none\nMIDI output devices: none\n")
    GTEST_SKIP() << "this machine has MIDI ports of its own:\n" << run.out;
  EXPECT_EQ(run.err,
            std::string("tamblo: ") +
                (std::filesystem::exists("/dev/snd/seq") ? "the ALSA sequencer has no MIDI ports"
                                                         : "no ALSA sequencer (/dev/snd/seq)") +
                " and the JACK server has no MIDI ports\n");
}

namespace {

// A transfer that fails once the sampler was asked ends with one line of how far it got, also
// where the sampler's side of it said nothing (a Get whose first message is command 0x73).
TEST_F(CliOverJack, AFailedTransferEndsWithALineOfHowFarItGot) {
  ASSERT_TRUE(SaveDumpFile(m_work.File("v.fzv"), MakeVoiceDump()));
  const struct {
    const char* name;
    std::vector<std::string> sim;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {"a Send the sampler answers with an unknown command",
       {"--fault", "unknown-command", "--fault-at", "2"},
       {"send", "v.fzv"},
       "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]\n"
       "Error,Unexpected MIDI message!\nMIDI in DATA Waiting!\ntamblo: the sampler was sending "
       "when the transfer ended, and what it sent was left unread: none of it was kept\ntamblo: 0 "
       "of 9 blocks sent.\n"},
      {"a Get whose first message is command 0x73",
       {"--get-on-connect", "--fault", "command-73", "--fault-at", "0"},
       {"get", "x.fzv"},
       "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ\ntamblo: nothing received.\n"},
      {"a Get whose first data message has a wrong checksum",
       {"--get-on-connect", "--fault", "wrong-checksum", "--fault-at", "1"},
       {"get", "y.fzv"},
       "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ\nchecksum error, try again!\n"
       "tamblo: 0 of 9 blocks received.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> simArgs = {Fz1SimPath(), "--name", "fz1-sim", "--once"};
    simArgs.insert(simArgs.end(), c.sim.begin(), c.sim.end());
    ChildProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(simArgs, m_dir.File("fz1-sim.stderr"), error)) << error;
    ASSERT_TRUE(sim.WaitForLine("ready", kLineTimeoutMs));
    std::vector<std::string> args = {"--yes", "--in", "fz1-sim", "--out", "fz1-sim"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TambloRun run = Tamblo(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(m_work.List(), std::vector<std::string>{"v.fzv"});
  }
}

// At a terminal the sampler's error starts a line of its own, not the end of the progress bar's.
TEST_F(CliOverJack, AtATerminalAnErrorStartsOnTheLineAfterTheProgressBar) {
  // The first data message of the second block has a wrong checksum: the bar shows one block.
  StartSimulator({"--get-on-connect", "--fault", "wrong-checksum", "--fault-at", "17"});
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // What the program writes, byte for byte: no \r put before each \n.
  termios settings{};
  ASSERT_EQ(tcgetattr(slave, &settings), 0);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &settings), 0);
  const TambloRun run =
      StartProgram(TAMBLO_PROGRAM, {"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "get", "p"},
                   m_work.Path().string(), m_config.Path().string(), {}, -1, slave)
          ->Finish();
  close(slave);
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
    err.append(buffer, static_cast<size_t>(n));
  close(master);

  EXPECT_EQ(run.status, 1) << err;
  const std::string error = "checksum error, try again!\n";
  const size_t at = err.find(error);
  ASSERT_NE(at, std::string::npos) << err;
  // The bar's last drawing, then a newline, then the error and the line of how far it got.
  const size_t bar = err.rfind('\r', at);
  ASSERT_NE(bar, std::string::npos) << err;
  const std::string oneBlock = "\r[##" + std::string(22, '.') + "] 1/9 blocks  1.0 KB";
  EXPECT_EQ(err.substr(bar, oneBlock.size()), oneBlock) << err;
  EXPECT_EQ(err.substr(at - 1, 1), "\n") << err;
  EXPECT_EQ(err.substr(at + error.size()),
            "tamblo: 1 of 9 blocks received, kept in \"p.fzv.partial\".\n")
      << err;
  EXPECT_EQ(err.find("left" + error), std::string::npos) << err;
}

// Stored entries that cannot be used as they stand are said once, before anything else, each
// with what is used instead; the profile itself is left as it was.
TEST_F(CliOverJack, StoredEntriesThatCannotBeUsedAreSaidOnceWithWhatIsUsedInstead) {
  StartSimulator({});
  const std::string ini = "[TAMBLO]\nMIDIINDEV=65536\nMIDIOUTDEV=abc\nMIDIINNAME=gone\n";
  std::filesystem::create_directories(m_config.Path() / "tamblo");
  WriteWholeFile(m_config.File("tamblo/tamblo.ini"), {ini.begin(), ini.end()});
  const TambloRun run = Tamblo({"devices"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "tamblo: the profile's MIDIOUTDEV=abc is not a number: MIDI output device 0 \"JACK "
            "fz1-sim:in\" is used instead.\n"
            "tamblo: the profile's MIDIINDEV=65536 is no device index (-32768 to 32767): MIDI "
            "input device 0 \"JACK fz1-sim:out\" is used instead.\n"
            "tamblo: the profile's MIDIINNAME=gone names no device that is there: MIDI input "
            "device 0 \"JACK fz1-sim:out\" is used instead.\n");
  EXPECT_EQ(MarkedLine(SplitListing(run.out).in), "  * 0  JACK fz1-sim:out") << run.out;
  EXPECT_EQ(Text(ReadWholeFile(m_config.File("tamblo/tamblo.ini"))), ini);
}

// A profile that is not an INI file, or a folder in its place, is not a question of whether the
// folder is writable: what failed is said, and where.
TEST_F(CliOverJack, AProfileThatCannotBeParsedOrReadSaysWhatFailedAndWhere) {
  StartSimulator({}, false);
  const std::string ini = m_config.File("tamblo/tamblo.ini");
  std::filesystem::create_directories(m_config.Path() / "tamblo");
  std::vector<uint8_t> garbage(3000);
  for (size_t i = 0; i < garbage.size(); ++i)
    garbage[i] = static_cast<uint8_t>((i * 7919 + 13) % 251);
  const struct {
    const char* what;
    std::function<void()> make;
    const char* err;
  } cases[] = {
      {"binary garbage", [&] { WriteWholeFile(ini, garbage); },
       "tamblo: the choice could not be stored in the profile: cannot parse %s: it is not an INI "
       "file (it is left as it is)\n"},
      {"a folder",
       [&] {
         std::filesystem::remove(ini);
         std::filesystem::create_directory(ini);
       },
       "tamblo: cannot read %s: it is a folder; nothing stored in it is used\n"
       "tamblo: the choice could not be stored in the profile: cannot read %s: it is a folder\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const TambloRun run = Tamblo({"devices", "--choose-in", "fz1-sim", "--choose-out", "fz1-sim"});
    EXPECT_EQ(run.status, 1);
    std::string expected = c.err;
    for (size_t at; (at = expected.find("%s")) != std::string::npos;)
      expected.replace(at, 2, ini);
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(run.err.find("writable"), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::is_directory(ini));
}

}  // namespace

// A data message that the sampler's side cuts short by its end byte, or that carries a note-on,
// ends the Get at once with the data error and a line that says what came: no wait for the time
// limit, and no word of dropped JACK cycles.
TEST_F(CliOverJack, ADataMessageCutShortEndsTheGetAtOnceSayingWhatCame) {
  struct Case {
    const char* fault;
    const char* note;
  };
  const Case cases[] = {
      {"cut-short",
       "tamblo: a data message ended after 62 of its 129 bytes: the sender cut it "
       "short\n"},
      // The MIDI system ends a System Exclusive message at a note-on inside it.
      {"note-on-inside",
       "tamblo: a data message ended after 62 of its 129 bytes, cut short by another MIDI "
       "message (a note-on, say): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The fourth message the sampler sends: the third data message of block 0.
    StartSimulator({"--make", "voice", "--get-on-connect", "--fault", c.fault, "--fault-at", "3"});
    const auto start = std::chrono::steady_clock::now();
    const TambloRun run =
        Tamblo({"--yes", "--in", "fz1-sim", "--out", "fz1-sim", "get", "cut.fzv"});
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_LT(seconds, 20) << run.err;
    EXPECT_NE(run.err.find(std::string("Data error, try again!\n") + c.note), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Time out"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("xruns"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(m_work.File("cut.fzv")));
    m_sim.Stop();
  }
}
