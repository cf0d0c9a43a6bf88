// tamblo archive against the built-in simulated sampler, run as a user runs it: twenty dumps in a
// row, each file byte for byte what a single get of the same dump writes and named from its
// content; a dump already held not written again; no file replaced; a dump cut off half-way kept
// as a partial file while the next still arrives; the ways it stops and what it then says.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sim/simulated_sampler.h"
#include "tests/cli/run_tamblo.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

using Args = std::vector<std::string>;

constexpr size_t kVoiceNameAt = 178;

// A voice of its own sound and name.
SimDump NamedVoice(const std::string& name, double frequency, uint16_t blocks = 3) {
  SimDump dump = MakeVoiceDump(blocks, frequency);
  uint8_t* field = dump.blocks[0].bytes.data() + kVoiceNameAt;
  std::memset(field, 0, 12);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), 12));
  return dump;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

class TambloArchive : public ::testing::Test {
 protected:
  TambloRun Run(const Args& args) {
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string());
  }
  // Writes a dump file of the test's own for --sim-dump, outside the archive's folder.
  std::string DumpFile(const std::string& name, const SimDump& dump) {
    const std::string path = m_sources.File(name);
    EXPECT_TRUE(SaveDumpFile(path, dump));
    return path;
  }
  // What a single get of the same dump writes.
  std::string SingleGet(const std::string& simDump, const std::string& name) {
    TempDir dir;
    const TambloRun run = RunTamblo({"--simulator", "--yes", "--sim-dump", simDump, "get", name},
                                    dir.Path().string(), m_config.Path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    return HexDump(ReadWholeFile(dir.File(name)));
  }
  std::string Archived(const std::string& name) {
    return HexDump(ReadWholeFile((m_work.Path() / "lib" / name).string()));
  }

  TempDir m_work;
  TempDir m_config;
  TempDir m_sources;
};

TEST_F(TambloArchive, TwentyDumpsInARowEachNamedFromItsContentAsASingleGetWritesIt) {
  std::filesystem::create_directory(m_work.Path() / "lib");
  // A file of that name with other content is there already: it stays, the voice goes beside it.
  WriteWholeFile((m_work.Path() / "lib" / "PIANO.fzv").string(), {'m', 'i', 'n', 'e'});

  struct Dump {
    std::string simDump;  // --sim-dump
    std::string name;     // the file it is archived as; "" for a kind named by time
  };
  std::vector<Dump> dumps = {
      {DumpFile("a.fzv", NamedVoice("PIANO", 220)), "PIANO-1.fzv"},
      {DumpFile("b.fzv", NamedVoice("PIANO", 330)), "PIANO-2.fzv"},  // the same name, other sound
      {DumpFile("c.fzv", NamedVoice("STR.ENS 1   ", 440)), "STR_ENS 1.fzv"},
      {DumpFile("d.fzv", NamedVoice("", 550)), "voice.fzv"},
      {DumpFile("e.fzv", NamedVoice("a/b:c*?", 660)), "a_b_c__.fzv"},
      {DumpFile("f.fzv", NamedVoice("\xC9T\xC9", 770)), "\xC3\x89T\xC3\x89.fzv"},  // Latin-1
      {DumpFile("g.fzv", NamedVoice("\xC3\xA9t\xC3\xA9", 880)), "\xC3\xA9t\xC3\xA9.fzv"},
      {"bank", ""},
      {"full", ""},
      {"effect", ""},
  };
  for (int i = 0; dumps.size() < 20; ++i)
    dumps.push_back(
        {DumpFile(std::string("v").append(std::to_string(i)) + ".fzv",
                  NamedVoice(std::string("VOICE ").append(std::to_string(i)), 100.0 + 37 * i, 2)),
         std::string("VOICE ").append(std::to_string(i)) + ".fzv"});
  Args args = {"--simulator", "--yes", "archive", "lib", "--count", "20"};
  for (const Dump& dump : dumps)
    args.insert(args.end(), {"--sim-dump", dump.simDump});
  const TambloRun run = Run(args);
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> out = Lines(run.out);
  ASSERT_EQ(out.size(), 21u) << run.out;
  for (size_t i = 0; i < dumps.size(); ++i) {
    SCOPED_TRACE(dumps[i].simDump);
    EXPECT_TRUE(out[i].starts_with("Received ")) << out[i];
    std::string name = dumps[i].name;
    if (name.empty()) {
      // "bank 2027-01-02 10-31-05.fzb": the kind and the time it arrived.
      const size_t at = out[i].find("lib/");
      ASSERT_NE(at, std::string::npos) << out[i];
      name = out[i].substr(at + 4);
      EXPECT_TRUE(name.starts_with(dumps[i].simDump + " 20")) << name;
      EXPECT_EQ(name.size(), dumps[i].simDump.size() + 24) << name;
      EXPECT_EQ(name.find('.'), name.size() - 4) << name;
    } else {
      EXPECT_TRUE(out[i].ends_with(" into lib/" + name)) << out[i];
    }
    const std::string extension = name.substr(name.size() - 4);
    EXPECT_EQ(Archived(name), SingleGet(dumps[i].simDump, "single" + extension));
  }
  EXPECT_TRUE(out[20].starts_with("Archive: 20 received, 0 duplicates, 0 failed; ")) << out[20];
  EXPECT_EQ(ReadWholeFile((m_work.Path() / "lib" / "PIANO.fzv").string()),
            (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
  // The prompt once, then the waiting line before each dump.
  const std::vector<std::string> err = Lines(run.err);
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err[0], "Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ");
  EXPECT_EQ(std::count(err.begin(), err.end(), "waiting for the next dump (Ctrl+C to stop)"), 20)
      << run.err;
  EXPECT_EQ(std::count_if(err.begin(), err.end(),
                          [](const std::string& line) { return line.starts_with("Set FZ-1"); }),
            1)
      << run.err;
}

TEST_F(TambloArchive, ADumpHeldAlreadyIsNamedNotWrittenUnlessKept) {
  const std::string piano = DumpFile("p.fzv", NamedVoice("PIANO", 220));
  // Held from an earlier run, under a name of the user's.
  std::filesystem::create_directory(m_work.Path() / "lib");
  ASSERT_TRUE(
      SaveDumpFile((m_work.Path() / "lib" / "my piano.fzv").string(), NamedVoice("PIANO", 220)));
  TambloRun run = Run({"--simulator", "--yes", "archive", "lib", "--count", "2", "--sim-dump",
                       piano, "--sim-dump", "effect"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> out = Lines(run.out);
  ASSERT_EQ(out.size(), 3u) << run.out;
  EXPECT_EQ(out[0], "Already held in \"lib/my piano.fzv\": not written again.");
  EXPECT_TRUE(out[2].starts_with("Archive: 1 received, 1 duplicate, 0 failed; 1024 bytes in "))
      << out[2];
  EXPECT_FALSE(std::filesystem::exists(m_work.Path() / "lib" / "PIANO.fzv"));

  // The same voice twice in one run: the second is the duplicate; --keep-duplicates writes both.
  run = Run({"--simulator", "--yes", "archive", "kept", "--keep-duplicates", "--count", "2",
             "--sim-dump", piano, "--sim-dump", piano});
  ASSERT_EQ(run.status, 0) << run.err;
  out = Lines(run.out);
  ASSERT_EQ(out.size(), 3u) << run.out;
  EXPECT_EQ(out[0], "Received 4 blocks into kept/PIANO.fzv");
  EXPECT_EQ(out[1], "Received 4 blocks into kept/PIANO-1.fzv");
  EXPECT_EQ(ReadWholeFile(m_work.File("kept/PIANO.fzv")),
            ReadWholeFile(m_work.File("kept/PIANO-1.fzv")));
}

TEST_F(TambloArchive, ADumpCutOffIsKeptAsPartialAndTheNextStillArrives) {
  const TambloRun run = Run({"--simulator", "--yes", "archive", "lib", "--count", "3", "--sim-dump",
                             "cut", "--sim-dump", "bank", "--sim-dump", "voice"});
  EXPECT_EQ(run.status, 1) << run.err;
  const std::vector<std::string> out = Lines(run.out);
  ASSERT_EQ(out.size(), 4u) << run.out;
  EXPECT_EQ(out[0], "Failed: 4 of 9 blocks received, kept in \"lib/SINE.fzv.partial\".");
  EXPECT_TRUE(out[1].starts_with("Received 6 blocks into lib/bank ")) << out[1];
  // The name of the partial file is not taken from the voice that was cut off: it still gets it.
  EXPECT_EQ(out[2], "Received 9 blocks into lib/SINE-1.fzv");
  EXPECT_TRUE(out[3].starts_with("Archive: 2 received, 0 duplicates, 1 failed; ")) << out[3];
  EXPECT_NE(run.err.find("Transfer problem, try again\n"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWholeFile(m_work.File("lib/SINE.fzv.partial")).size(), 4u * 1024);
  EXPECT_EQ(Archived("SINE-1.fzv"), SingleGet("voice", "single.fzv"));
}

TEST_F(TambloArchive, ItStopsWhenIdleOrOnASignalWithItsSummary) {
  // One dump, then nothing more comes.
  TambloRun run = Run({"--simulator", "--yes", "archive", "lib", "--idle", "0.5"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> out = Lines(run.out);
  ASSERT_EQ(out.size(), 2u) << run.out;
  EXPECT_EQ(out[0], "Received 9 blocks into lib/SINE.fzv");
  EXPECT_EQ(out[1], "Archive: 1 received, 0 duplicates, 0 failed; 9216 bytes in 0:00.");

  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    auto running = StartTamblo({"--simulator", "--yes", "archive", "sig", "--sim-dump", "effect"},
                               m_work.Path().string(), m_config.Path().string());
    // Once the one dump has arrived the archive waits for the next.
    for (int i = 0; i < 200 && !std::filesystem::exists(m_work.Path() / "sig"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(running->Pid(), signal), 0);
    run = running->Finish();
    EXPECT_EQ(run.status, 128 + signal) << run.err;
    out = Lines(run.out);
    ASSERT_EQ(out.size(), 2u) << run.out;
    EXPECT_TRUE(out[0].starts_with("Received 1 block into sig/effect ")) << out[0];
    EXPECT_TRUE(out[1].starts_with("Archive: 1 received, 0 duplicates, 0 failed; 1024 bytes"))
        << out[1];
    std::filesystem::remove_all(m_work.Path() / "sig");
  }
}

TEST_F(TambloArchive, AFolderThatCannotBeOneIsRefused) {
  WriteWholeFile(m_work.File("afile"), {'x'});
  const TambloRun run = Run({"--simulator", "--yes", "archive", "afile"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tamblo: \"afile\" is not a folder: give a folder to write into\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
