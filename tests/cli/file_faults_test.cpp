// The program under faults of the files it writes and reads: links and leftovers at the partial
// name, a second Get into the same name, a kill half-way, a full disk, a folder as destination.
// Each case compares every file in the folder, byte for byte, before and after the run.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sim/simulated_sampler.h"
#include "tests/cli/run_tamblo.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// What is at one name in the folder: a file's bytes, a link's target, or a folder.
struct Entry {
  enum Kind { kFile, kLink, kFolder, kOther } kind = kFile;
  std::string content;
  bool operator==(const Entry&) const = default;
};
using Folder = std::map<std::string, Entry>;

std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

Folder Snapshot(const fs::path& root) {
  Folder folder;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    // Not fs::relative, which follows links: a link would be filed under its target's name.
    const std::string name = it->path().lexically_relative(root).string();
    if (it->is_symlink())
      folder[name] = {Entry::kLink, fs::read_symlink(it->path()).string()};
    else if (it->is_directory())
      folder[name] = {Entry::kFolder, ""};
    else if (!it->is_regular_file())
      folder[name] = {Entry::kOther, ""};  // a pipe: never read, it would wait for a writer
    else
      folder[name] = {Entry::kFile, AsText(ReadWholeFile(it->path().string()))};
  }
  return folder;
}

// The differences, one line each, with a hex dump of a file whose bytes differ.
std::string Differences(const Folder& expected, const Folder& actual) {
  std::string text;
  for (const auto& [name, entry] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end())
      text += "missing: " + name + "\n";
    else if (it->second.kind != entry.kind)
      text += "another kind of thing: " + name + "\n";
    else if (it->second.content != entry.content)
      text += "differs: " + name + "\n  expected " +
              HexDump(Bytes(entry.content.begin(), entry.content.end())) + "\n  actual   " +
              HexDump(Bytes(it->second.content.begin(), it->second.content.end())) + "\n";
  }
  for (const auto& [name, entry] : actual)
    if (!expected.count(name))
      text += "unexpected: " + name + "\n";
  return text;
}

// A write that cannot be finished, and what the system says of it.
struct WriteFault {
  const char* what;
  const char* folder;  // where the file goes: a small disk mounted there, or the work folder
  rlim_t sizeLimit;    // 0: none
  const char* reason;
};
constexpr WriteFault kWriteFaults[] = {
    {"a full disk", "disk", 0, "No space left on device"},
    {"a file-size limit", "", 4096, "File too large"},
};

class FileFaults : public ::testing::Test {
 public:
  std::string File(const std::string& name) const { return m_work.File(name); }

 protected:
  ~FileFaults() override {
    if (!m_mounted.empty())
      umount2(m_mounted.c_str(), MNT_DETACH);
  }
  TambloRun Run(const Args& args) {
    return RunTamblo(args, m_work.Path().string(), m_config.Path().string());
  }
  // Each case of a table starts in an empty work folder.
  void EmptyWorkFolder() {
    for (const auto& e : fs::directory_iterator(m_work.Path()))
      fs::remove_all(e.path());
  }
  std::unique_ptr<RunningTamblo> Start(const Args& args) {
    return StartTamblo(args, m_work.Path().string(), m_config.Path().string());
  }
  // The bytes the program writes for a received dump.
  std::string DumpFileText(const SimDump& dump) {
    const std::string path = m_config.File("expected");
    EXPECT_TRUE(SaveDumpFile(path, dump));
    return AsText(ReadWholeFile(path));
  }
  // A small file system of its own under the work folder, where the machine allows one.
  bool MountSmallDisk(const std::string& name, const char* size) {
    fs::create_directory(m_work.Path() / name);
    const std::string where = File(name);
    if (mount("tamblo-test", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
      return false;
    m_mounted = where;
    return true;
  }
  // Waits (sleeping, never spinning) until the file holds at least `size` bytes.
  static bool WaitForSize(const std::string& path, uintmax_t size) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < deadline) {
      const uintmax_t now = fs::file_size(path, ec);
      if (!ec && now >= size)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  TempDir m_work;
  TempDir m_config;
  std::string m_mounted;
};

// Lines of stderr, each of which must be there, in this order.
void ExpectLinesInOrder(const std::string& err, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = err.find(line + "\n", at);
    EXPECT_NE(found, std::string::npos) << "no line \"" << line << "\" in order in:\n" << err;
    if (found != std::string::npos)
      at = found + line.size();
  }
}

constexpr int kAnyStatus = -2;

Bytes Head(const std::string& text, size_t size) {
  return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
}

// A 16-bit mono WAV file whose data chunk declares `declared` frames and holds `held`.
Bytes CutWav(uint32_t declared, uint32_t held) {
  Bytes b(44 + 2 * held, 0);
  const auto u32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(b.data(), "RIFF", 4);
  u32(4, 36 + 2 * declared);
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  u32(16, 16);
  u32(20, 1 | (1u << 16));  // PCM, one channel
  u32(24, 22050);
  u32(28, 44100);
  u32(32, 2 | (16u << 16));  // block align 2, 16 bits
  std::memcpy(b.data() + 36, "data", 4);
  u32(40, 2 * declared);
  for (uint32_t i = 0; i < 2 * held; ++i)
    b[44 + i] = static_cast<uint8_t>(i * 7);
  return b;
}

struct FaultCase {
  const char* what;
  std::function<void(const FileFaults&)> setUp;
  Args args;
  int status;  // kAnyStatus where another rule of the program decides it
  std::vector<std::string> errLines;
  const char* out;  // standard output exactly; nullptr: not looked at
  // Turns the folder as it was before the run into the folder expected after it.
  std::function<void(Folder&)> change;
};

}  // namespace

TEST_F(FileFaults, WhatIsAtTheNamesDecidesWhatIsWrittenAndNothingElseChanges) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  const std::string long33 = DumpFileText(MakeVoiceDump(32));
  const auto link = [](const char* target, const char* at) {
    return [=](const FileFaults& f) { fs::create_symlink(target, f.File(at)); };
  };
  const auto receivedVoiceAs = [voice](const char* name) {
    return [=](Folder& folder) { folder[name] = {Entry::kFile, voice}; };
  };
  const auto nothing = [](Folder&) {};
  const std::string folderLine = "\" is a folder: give the name of a file to write, such as \"";

  const FaultCase cases[] = {
      {"a link at NAME.partial is passed over, its target untouched",
       [&](const FileFaults& f) {
         WriteWholeFile(f.File("victim.bin"), {'v', 'i', 'c', 't', 'i', 'm'});
         link("victim.bin", "v.fzv.partial")(f);
       },
       {"--simulator", "--yes", "get", "v.fzv"},
       0,
       {"tamblo: \"v.fzv.partial\" is not a plain file of its own: receiving into "
        "\"v.fzv.1.partial\" "
        "instead"},
       "Received into v.fzv\n",
       receivedVoiceAs("v.fzv")},
      {"what an earlier Get kept at NAME.partial stays, and the next name is used",
       [](const FileFaults& f) { WriteWholeFile(f.File("v.fzv.partial"), Bytes(5000, 0xEE)); },
       {"--simulator", "--yes", "get", "v.fzv"},
       0,
       {"tamblo: \"v.fzv.partial\" holds what an earlier transfer received and stays as it is: "
        "receiving into \"v.fzv.1.partial\" instead"},
       "Received into v.fzv\n",
       receivedVoiceAs("v.fzv")},
      {"so do NAME.1.partial and on",
       [](const FileFaults& f) {
         WriteWholeFile(f.File("v.fzv.partial"), Bytes(5000, 0xEE));
         WriteWholeFile(f.File("v.fzv.1.partial"), Bytes(1024, 0xDD));
       },
       {"--simulator", "--yes", "get", "v.fzv"},
       0,
       {"tamblo: \"v.fzv.partial\" holds what an earlier transfer received and stays as it is: "
        "receiving into \"v.fzv.2.partial\" instead"},
       "Received into v.fzv\n",
       receivedVoiceAs("v.fzv")},
      {"an empty NAME.partial holds nothing to keep",
       [](const FileFaults& f) { WriteWholeFile(f.File("v.fzv.partial"), {}); },
       {"--simulator", "--yes", "get", "v.fzv"},
       0,
       {},
       "Received into v.fzv\n",
       [&](Folder& folder) {
         folder.erase("v.fzv.partial");
         receivedVoiceAs("v.fzv")(folder);
       }},
      {"a dangling link at NAME is asked about",
       link("nowhere.fzv", "d.fzv"),
       {"--simulator", "--yes", "get", "d.fzv"},
       kAnyStatus,
       {"\"d.fzv\" already exists. Replace it? No: give --force to allow it."},
       nullptr,
       nothing},
      {"a dangling link at NAME is replaced, not followed, with --force",
       link("nowhere.fzv", "d.fzv"),
       {"--simulator", "--yes", "--force", "get", "d.fzv"},
       0,
       {"\"d.fzv\" already exists. Replace it? Yes (--force)."},
       "Received into d.fzv\n",
       receivedVoiceAs("d.fzv")},
      {"a folder with a slash",
       [](const FileFaults& f) { fs::create_directory(f.File("adir")); },
       {"--simulator", "--yes", "get", "adir/"},
       1,
       {"tamblo: \"adir/" + folderLine + "adir/voice.fzv\""},
       "",
       nothing},
      {"a folder of the typed name, when the name written is another, is not asked about",
       [](const FileFaults& f) { fs::create_directory(f.File("adir")); },
       {"--simulator", "--yes", "get", "adir"},
       0,
       {},
       "Received into adir.fzv\n",
       receivedVoiceAs("adir.fzv")},
      {"a folder of the name written",
       [](const FileFaults& f) { fs::create_directory(f.File("adir.fzv")); },
       {"--simulator", "--yes", "--force", "get", "adir"},
       1,
       {"tamblo: \"adir.fzv" + folderLine + "adir.fzv/voice.fzv\""},
       "",
       nothing},
      {"a folder of the name written, typed",
       [](const FileFaults& f) { fs::create_directory(f.File("adir.fzv")); },
       {"--simulator", "--yes", "--force", "get", "adir.fzv"},
       1,
       {"tamblo: \"adir.fzv" + folderLine + "adir.fzv/voice.fzv\""},
       "",
       nothing},
      {"the folder above",
       nullptr,
       {"--simulator", "--yes", "--force", "get", "sub/.."},
       1,
       {"tamblo: \"sub/.." + folderLine + "sub/../voice.fzv\""},
       "",
       nothing},
      {"a convert into a folder of the typed name writes the name of the dump's kind",
       [&](const FileFaults& f) {
         WriteWholeFile(f.File("v.fzv"), Bytes(voice.begin(), voice.end()));
         fs::create_directory(f.File("piano"));
       },
       {"convert", "v.fzv", "piano"},
       0,
       {},
       "wrote piano.fzv\n",
       receivedVoiceAs("piano.fzv")},
      {"the current folder",
       nullptr,
       {"--simulator", "--yes", "--force", "get", "."},
       1,
       {"tamblo: \"." + folderLine + "./voice.fzv\""},
       "",
       nothing},
      {"a folder as the destination of a convert",
       [&](const FileFaults& f) {
         WriteWholeFile(f.File("v.fzv"), Bytes(voice.begin(), voice.end()));
         fs::create_directory(f.File("adir"));
       },
       {"convert", "v.fzv", "adir/"},
       1,
       {"tamblo: \"adir/" + folderLine + "adir/voice.fzv\""},
       "",
       nothing},
      {"--log over an existing file is refused without --force, before any device opens",
       [](const FileFaults& f) {
         WriteWholeFile(f.File("mine.fzb"), {'b', 'a', 'n', 'k'});
       },
       {"--simulator", "--yes", "--log", "mine.fzb", "get", "v.fzv"},
       1,
       {"\"mine.fzb\" already exists. Replace it? No: give --force to allow it."},
       "",
       nothing},
      {"--log at a link is refused without --force, its target untouched",
       [&](const FileFaults& f) {
         WriteWholeFile(f.File("mine.fzb"), {'b', 'a', 'n', 'k'});
         link("mine.fzb", "midi.log")(f);
       },
       {"--simulator", "--yes", "--log", "midi.log", "get", "v.fzv"},
       1,
       {"\"midi.log\" already exists. Replace it? No: give --force to allow it."},
       "",
       nothing},
      {"--log at a dangling link is refused without --force",
       link("nowhere.fzb", "midi.log"),
       {"--simulator", "--yes", "--log", "midi.log", "get", "v.fzv"},
       1,
       {"\"midi.log\" already exists. Replace it? No: give --force to allow it."},
       "",
       nothing},
      {"--log at a folder",
       [](const FileFaults& f) { fs::create_directory(f.File("adir")); },
       {"--simulator", "--yes", "--force", "--log", "adir", "get", "v.fzv"},
       1,
       {"tamblo: cannot write the log adir: Is a directory"},
       "",
       nothing},
      {"a dump of no blocks is refused as it arrives, and -f replaces nothing with it",
       [](const FileFaults& f) {
         WriteWholeFile(f.File("none.fzf"), Bytes(kDumpBlockSize, 0));  // old style, counts 0
         WriteWholeFile(f.File("e.fzf"), {'m', 'i', 'n', 'e'});
       },
       {"--simulator", "--yes", "-f", "--sim-dump", "none.fzf", "get", "e.fzf"},
       1,
       {"tamblo: the sampler sent no block: its header announces a dump of 0 blocks; nothing was "
        "written"},
       "",
       nothing},
      {"a dump file shorter than its header says is not sent",
       [&](const FileFaults& f) { WriteWholeFile(f.File("t.fzv"), Head(long33, 10240)); },
       {"--simulator", "--yes", "send", "t.fzv"},
       1,
       {"Can't read file header", "tamblo: \"t.fzv\" ends after 10 of 33 blocks"},
       "",
       nothing},
      {"nor converted",
       [&](const FileFaults& f) { WriteWholeFile(f.File("t.fzv"), Head(long33, 10240)); },
       {"convert", "t.fzv", "copy.fzv"},
       1,
       {"Can't read file header", "tamblo: \"t.fzv\" ends after 10 of 33 blocks"},
       "",
       nothing},
      {"a WAV file whose data runs past its end sends the frames it holds",
       [](const FileFaults& f) { WriteWholeFile(f.File("t.wav"), CutWav(5000, 1000)); },
       {"--simulator", "--yes", "send", "t.wav"},
       0,
       {"tamblo: \"t.wav\" ends after 1000 of 5000 frames: sending the 1000 it holds"},
       "Sent t.wav\nThe simulated sampler received a voice: 3 blocks (0 banks, 1 voice, 2 wave "
       "blocks)\n",
       nothing},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    if (c.setUp)
      c.setUp(*this);
    Folder expected = Snapshot(m_work.Path());
    const TambloRun run = Run(c.args);
    if (c.status != kAnyStatus) {
      EXPECT_EQ(run.status, c.status) << run.err;
    }
    ExpectLinesInOrder(run.err, c.errLines);
    if (c.out) {
      EXPECT_EQ(run.out, c.out);
    }
    c.change(expected);
    const std::string differences = Differences(expected, Snapshot(m_work.Path()));
    EXPECT_EQ(differences, "");
  }
}

// A failed write ends the transfer at once and says why; what did arrive stays in the partial
// file, whole blocks of it.
TEST_F(FileFaults, AFullDiskOrAFileSizeLimitEndsTheGetAtOnceWithTheReason) {
  const SimDump full = MakeFullDump();
  const std::string fullFile = DumpFileText(full);
  const std::string log = m_config.File("midi.log");
  for (const WriteFault& c : kWriteFaults) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    const std::string name = std::string(c.folder) + (*c.folder ? "/" : "") + "all.fzf";
    if (*c.folder && !MountSmallDisk(c.folder, "8k")) {
      std::printf("(no tmpfs can be mounted here: the full disk is left to the size limit)\n");
      continue;
    }
    fs::remove(log);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (c.sizeLimit) {
      // Inherited by the program; this process writes nothing until it is put back.
      rlimit limited = before;
      limited.rlim_cur = c.sizeLimit;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    const TambloRun run =
        Run({"--simulator", "--yes", "--sim-dump", "full", "--log", log, "get", name});
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(run.status, 1) << run.err;
    ExpectLinesInOrder(run.err, {"File error", "tamblo: \"" + name + ".partial\": " + c.reason});
    // At once: the sampler was not asked for the rest of the dump.
    const std::vector<std::string> logged = LoggedCommands(AsText(ReadWholeFile(log)));
    EXPECT_LT(std::count(logged.begin(), logged.end(), "in:74"), 16 * full.header.totalBlocks);

    Folder after = Snapshot(m_work.Path());
    ASSERT_EQ(after.count(name + ".partial"), 1u) << Differences({}, after);
    const std::string kept = after[name + ".partial"].content;
    EXPECT_EQ(kept.size() % kDumpBlockSize, 0u);
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), fullFile.size());
    EXPECT_EQ(kept, fullFile.substr(0, kept.size()));
    after.erase(name + ".partial");
    after.erase(c.folder);
    EXPECT_EQ(Differences({}, after), "");
    if (!m_mounted.empty()) {
      umount2(m_mounted.c_str(), MNT_DETACH);
      m_mounted.clear();
    }
  }
}

TEST_F(FileFaults, ALogWithForceReplacesALinkNotItsTarget) {
  WriteWholeFile(File("mine.fzb"), {'b', 'a', 'n', 'k'});
  fs::create_symlink("mine.fzb", File("midi.log"));
  Folder expected = Snapshot(m_work.Path());
  const TambloRun run =
      Run({"--simulator", "--yes", "--force", "--log", "midi.log", "get", "v.fzv"});
  EXPECT_EQ(run.status, 0) << run.err;
  ExpectLinesInOrder(run.err, {"\"midi.log\" already exists. Replace it? Yes (--force)."});
  Folder after = Snapshot(m_work.Path());
  ASSERT_EQ(after.count("midi.log"), 1u);
  EXPECT_EQ(after["midi.log"].kind, Entry::kFile);
  EXPECT_EQ(LoggedCommands(after["midi.log"].content), GetCommands(MakeVoiceDump().blocks.size()));
  after.erase("midi.log");
  expected.erase("midi.log");
  expected["v.fzv"] = {Entry::kFile, DumpFileText(MakeVoiceDump())};
  EXPECT_EQ(Differences(expected, after), "");
}

// The GUI makes its log as the commands do: a link at the name is never followed and a file that
// is there is never emptied, unless --force says so; without it, the run stops with the command
// line's words and leaves everything as it was.
TEST_F(FileFaults, TheGuiRefusesALogThatIsThereInTheCommandsWords) {
  if (!kGuiBuilt)
    GTEST_SKIP() << "this build has no GUI";
  const std::string exists =
      "\"midi.log\" already exists. Replace it? No: give --force to allow it.";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string said;
    Args more;  // beside --simulator --log midi.log
  };
  const Case cases[] = {
      {"ALinkToAnotherFile",
       [this] {
         WriteWholeFile(File("target.txt"), {'k', 'e', 'e', 'p'});
         fs::create_symlink("target.txt", File("midi.log"));
       },
       exists,
       {}},
      {"ADanglingLink",
       [this] { fs::create_symlink("nowhere.txt", File("midi.log")); },
       exists,
       {}},
      {"AnEarlierLog",
       [this] {
         WriteWholeFile(File("midi.log"), {'o', 'l', 'd'});
       },
       exists,
       {}},
      // Not even with --force.
      {"APipe",
       [this] { ASSERT_EQ(mkfifo(File("midi.log").c_str(), 0600), 0); },
       "\"midi.log\" is a named pipe (FIFO), not a regular file: it is never replaced",
       {"--force"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyWorkFolder();
    c.make();
    const Folder before = Snapshot(m_work.Path());
    for (Args args : {Args{"--simulator", "--log", "midi.log"},
                      Args{"--simulator", "--log", "midi.log", "--sim-dump", "full"},
                      Args{"--simulator", "--yes", "--log", "midi.log", "get", "v.fzv"}}) {
      args.insert(args.begin(), c.more.begin(), c.more.end());
      SCOPED_TRACE(args.size());
      const TambloRun run = RunTamblo(args, m_work.Path().string(), m_config.Path().string(),
                                      {"QT_QPA_PLATFORM=offscreen"});
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
      EXPECT_EQ(Differences(before, Snapshot(m_work.Path())), "");
    }
  }
}

TEST_F(FileFaults, ASecondGetIntoTheSameNameIsRefusedAndTheFirstEndsWhole) {
  const std::string first = DumpFileText(MakeVoiceDump());
  ASSERT_TRUE(SaveDumpFile(m_config.File("other.fzv"), MakeVoiceDump(3, 1000.0)));

  auto running = Start({"--simulator", "--yes", "--sim-paced", "get", "same.fzv"});
  ASSERT_TRUE(WaitForSize(File("same.fzv.partial"), kDumpBlockSize));
  const TambloRun second = Run({"--simulator", "--yes", "--force", "--sim-dump",
                                m_config.File("other.fzv"), "get", "same.fzv"});
  EXPECT_EQ(second.status, 1) << second.err;
  ExpectLinesInOrder(second.err, {"tamblo: another transfer is writing \"same.fzv.partial\""});
  EXPECT_EQ(second.out, "");

  const TambloRun firstRun = running->Finish();
  EXPECT_EQ(firstRun.status, 0) << firstRun.err;
  EXPECT_EQ(firstRun.out, "Received into same.fzv\n");
  EXPECT_EQ(Differences({{"same.fzv", {Entry::kFile, first}}}, Snapshot(m_work.Path())), "");
}

TEST_F(FileFaults, AKilledGetLeavesEveryBlockThatArrivedInThePartialFile) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  constexpr size_t kBlocks = 3;
  auto running = Start({"--simulator", "--yes", "--sim-paced", "get", "k.fzv"});
  // Three blocks in the file while the Get still runs: none of them waits in a buffer.
  ASSERT_TRUE(WaitForSize(File("k.fzv.partial"), kBlocks * kDumpBlockSize));
  kill(running->Pid(), SIGKILL);
  EXPECT_EQ(running->Finish().status, -1);

  Folder after = Snapshot(m_work.Path());
  ASSERT_EQ(after.count("k.fzv.partial"), 1u) << Differences({}, after);
  const std::string kept = after["k.fzv.partial"].content;
  EXPECT_EQ(kept.size() % kDumpBlockSize, 0u);
  EXPECT_GE(kept.size(), kBlocks * kDumpBlockSize);
  EXPECT_LT(kept.size(), voice.size());
  EXPECT_EQ(kept, voice.substr(0, kept.size()));
  after.erase("k.fzv.partial");
  EXPECT_EQ(Differences({}, after), "");
}

// What a stopped Get said it kept is still there, byte for byte, after the next Get into the same
// name, which says where it went instead.
TEST_F(FileFaults, WhatAStoppedGetKeptOutlivesTheNextGet) {
  auto running = Start({"--simulator", "--yes", "--sim-paced", "get", "k.fzv"});
  ASSERT_TRUE(WaitForSize(File("k.fzv.partial"), kDumpBlockSize));
  kill(running->Pid(), SIGINT);
  const TambloRun stopped = running->Finish();
  EXPECT_EQ(stopped.status, 130) << stopped.err;
  EXPECT_NE(stopped.err.find("kept in \"k.fzv.partial\""), std::string::npos) << stopped.err;
  Folder expected = Snapshot(m_work.Path());
  ASSERT_EQ(expected.count("k.fzv.partial"), 1u) << Differences({}, expected);

  const TambloRun next = Run({"--simulator", "--yes", "get", "k.fzv"});
  EXPECT_EQ(next.status, 0) << next.err;
  ExpectLinesInOrder(next.err, {"tamblo: \"k.fzv.partial\" holds what an earlier transfer received "
                                "and stays as it is: receiving into \"k.fzv.1.partial\" instead"});
  EXPECT_EQ(next.out, "Received into k.fzv\n");
  expected["k.fzv"] = {Entry::kFile, DumpFileText(MakeVoiceDump())};
  EXPECT_EQ(Differences(expected, Snapshot(m_work.Path())), "");
}

namespace {

// A 16-bit mono WAV file of `frames` silent frames at `rate`.
Bytes SilentWav(uint32_t rate, uint32_t frames) {
  Bytes b(44 + 2 * size_t{frames}, 0);
  const auto u32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(b.data(), "RIFF", 4);
  u32(4, 36 + 2 * frames);
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  u32(16, 16);
  u32(20, 1 | (1u << 16));  // PCM, one channel
  u32(24, rate);
  u32(28, 2 * rate);
  u32(32, 2 | (16u << 16));  // block align 2, 16 bits
  std::memcpy(b.data() + 36, "data", 4);
  u32(40, 2 * frames);
  return b;
}

// Waits (sleeping) until the process catches SIGINT and SIGTERM, as /proc tells.
bool WaitForSignalHandlers(pid_t pid) {
  const uint64_t wanted = (uint64_t{1} << (SIGINT - 1)) | (uint64_t{1} << (SIGTERM - 1));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigCgt:") &&
          (std::stoull(line.substr(7), nullptr, 16) & wanted) == wanted)
        return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The state letter of /proc/PID/stat ('R', 'S', 'T' stopped, 'Z' ended), or 0 when it is gone.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t name_end = text.rfind(')');  // the program's name may hold spaces
  return name_end == std::string::npos || name_end + 2 >= text.size() ? 0 : text[name_end + 2];
}

// Holds the process stopped (SIGSTOP) at a moment when `partial` has bytes in it, so that a
// signal sent next is sure to find the work under way: a quick machine can otherwise finish the
// whole convert, and put its partial file away, between two looks. False when the run ended
// first; the caller starts it again. The caller sends SIGCONT after its own signal.
bool StopWhileWriting(pid_t pid, const std::string& partial) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::error_code ec;
  while (std::chrono::steady_clock::now() < deadline) {
    if (kill(pid, SIGSTOP) != 0)
      return false;
    char state = ProcessState(pid);
    while (state != 'T' && state != 't' && state != 'Z' && state != 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      state = ProcessState(pid);
    }
    if (state == 'Z' || state == 0)
      return false;
    if (fs::file_size(partial, ec) > 0 && !ec)
      return true;
    kill(pid, SIGCONT);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace

// Ctrl+C or kill in the middle of a convert, plain or resampling: the part written goes, the input
// stays, one line says so, and the status is the shell's.
TEST_F(FileFaults, AConvertStoppedBySignalRemovesWhatItWroteAndSaysSo) {
  // Large enough to take a good part of a second; the voices fit the sampler.
  const Bytes plain = SilentWav(36000, 30'000'000);
  const Bytes toResample = SilentWav(22050, 16'000'000);
  WriteWholeFile(File("long.wav"), plain);
  WriteWholeFile(File("long22.wav"), toResample);
  struct Case {
    const char* what;
    Args args;
    const char* growing;  // the partial file that shows the convert is under way
    int signal;
    int second;  // a second signal right after the first, which ends the run at once; 0: none
  };
  const Case cases[] = {
      {"a plain convert, SIGINT", {"convert", "long.wav", "v.fzv"}, "v.fzv.partial", SIGINT, 0},
      {"a plain convert, SIGTERM", {"convert", "long.wav", "v.fzv"}, "v.fzv.partial", SIGTERM, 0},
      {"resampling into a WAV file",
       {"convert", "--resample", "long22.wav", "r.wav"},
       "r.wav.partial",
       SIGINT,
       0},
      {"resampling into a voice",
       {"convert", "--resample", "long22.wav", "r.fzv"},
       nullptr,
       SIGTERM,
       0},
      {"a plain convert, SIGINT and SIGTERM",
       {"convert", "long.wav", "v.fzv"},
       "v.fzv.partial",
       SIGINT,
       SIGTERM},
      {"resampling into a WAV file, SIGTERM and SIGINT",
       {"convert", "--resample", "long22.wav", "r.wav"},
       "r.wav.partial",
       SIGTERM,
       SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resampling into a voice writes nothing until the voice is made: it is stopped once it
    // catches the signals. The others are stopped while their partial file grows; a run that
    // finished before it could be caught is made again.
    std::unique_ptr<RunningTamblo> running;
    for (int attempt = 0; attempt < 20 && !running; ++attempt) {
      running = Start(c.args);
      ASSERT_TRUE(WaitForSignalHandlers(running->Pid()));
      if (c.growing && !StopWhileWriting(running->Pid(), File(c.growing))) {
        kill(running->Pid(), SIGCONT);
        ASSERT_EQ(running->Finish().status, 0);
        fs::remove(File(c.args.back()));
        running.reset();
      }
    }
    ASSERT_TRUE(running) << "every run finished before it could be stopped";
    kill(running->Pid(), c.signal);
    kill(running->Pid(), SIGCONT);
    if (c.second) {
      // Not while it is stopped: two signals waiting are taken in no set order.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      kill(running->Pid(), c.second);
    }
    const TambloRun run = running->Finish();
    EXPECT_EQ(run.status, 128 + c.signal) << run.err;
    const std::string input = c.args[c.args.size() - 2];
    const std::string asItWas = "; \"" + input + "\" is as it was\n";
    const std::string line =
        c.growing ? "tamblo: stopped: \"" + std::string(c.growing) + "\", the part written, removed"
                  : std::string("tamblo: stopped before anything was written");
    // Ended at once, the run says what it removed without waiting to say more.
    EXPECT_TRUE(run.err.ends_with(line + asItWas) || (c.second && run.err.ends_with(line + "\n")))
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(m_work.List(), (std::vector<std::string>{"long.wav", "long22.wav"}));
  }
  // Read the quick way: a byte at a time, 90 MB take seconds.
  const auto bytesOf = [](const std::string& path) {
    Bytes bytes(fs::file_size(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (file) {
      EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
      std::fclose(file);
    }
    return bytes;
  };
  EXPECT_TRUE(bytesOf(File("long.wav")) == plain);
  EXPECT_TRUE(bytesOf(File("long22.wav")) == toResample);
}

// info --picture writes its PNG as every output is written: nothing followed, nothing replaced
// without --force, nothing half-written left, the picture's own input never taken as its output.
TEST_F(FileFaults, APictureReplacesOnlyWhatItMayAndLeavesNothingHalfWritten) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  // The picture the program draws of that voice, made once beside the work folder.
  WriteWholeFile(m_config.File("v.fzv"), Bytes(voice.begin(), voice.end()));
  const TambloRun reference = RunTamblo({"info", "v.fzv", "--picture", "ref.png"},
                                        m_config.Path().string(), m_config.Path().string());
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string picture = AsText(ReadWholeFile(m_config.File("ref.png")));
  ASSERT_GT(picture.size(), 8u);

  const auto voiceAnd = [&](std::function<void(const FileFaults&)> more) {
    return [&voice, more](const FileFaults& f) {
      WriteWholeFile(f.File("v.fzv"), Bytes(voice.begin(), voice.end()));
      if (more)
        more(f);
    };
  };
  const auto old = [](const FileFaults& f) { WriteWholeFile(f.File("p.png"), {'o', 'l', 'd'}); };
  const auto linkToVictim = [](const FileFaults& f) {
    WriteWholeFile(f.File("victim.png"), {'v', 'i', 'c', 't', 'i', 'm'});
    fs::create_symlink("victim.png", f.File("p.png"));
  };
  const auto fifo = [](const FileFaults& f) {
    ASSERT_EQ(mkfifo(f.File("p.png").c_str(), 0600), 0);
  };
  const auto pictureAt = [&picture](const char* name) {
    return [&picture, name](Folder& folder) { folder[name] = {Entry::kFile, picture}; };
  };
  const auto nothing = [](Folder&) {};
  const std::string refused = "\"p.png\" already exists. Replace it? No: give --force to allow it.";
  const std::string pipeRefused =
      "tamblo: \"p.png\" is a named pipe (FIFO), not a regular file: it is never replaced and was "
      "left as it was; give the name of a file to write";
  const char* const described = nullptr;  // the description comes first either way

  const FaultCase cases[] = {
      {"a new name",
       voiceAnd(nullptr),
       {"info", "v.fzv", "--picture", "p.png"},
       0,
       {},
       described,
       pictureAt("p.png")},
      {"the voice file itself, even with --force",
       voiceAnd(nullptr),
       {"-f", "info", "v.fzv", "--picture", "v.fzv"},
       1,
       {"tamblo: \"v.fzv\" is the file the picture is drawn from; it was left as it was: give "
        "another name for the picture."},
       described,
       nothing},
      {"a second name of the voice file",
       voiceAnd(
           [](const FileFaults& f) { fs::create_hard_link(f.File("v.fzv"), f.File("p.png")); }),
       {"info", "v.fzv", "--picture", "p.png", "-f"},
       1,
       {"tamblo: \"p.png\" is the file the picture is drawn from; it was left as it was: give "
        "another name for the picture."},
       described,
       nothing},
      {"an existing file without --force",
       voiceAnd(old),
       {"info", "v.fzv", "--picture", "p.png"},
       1,
       {refused},
       described,
       nothing},
      {"an existing file with --force",
       voiceAnd(old),
       {"info", "v.fzv", "--picture", "p.png", "--force"},
       0,
       {"\"p.png\" already exists. Replace it? Yes (--force)."},
       described,
       pictureAt("p.png")},
      {"a link is not followed without --force",
       voiceAnd(linkToVictim),
       {"info", "v.fzv", "--picture", "p.png"},
       1,
       {refused},
       described,
       nothing},
      {"a link is replaced, its target untouched, with --force",
       voiceAnd(linkToVictim),
       {"info", "v.fzv", "--picture", "p.png", "-f"},
       0,
       {},
       described,
       pictureAt("p.png")},
      {"a link at the partial name is passed over, its target untouched",
       voiceAnd([](const FileFaults& f) {
         WriteWholeFile(f.File("victim.png"), {'v', 'i', 'c', 't', 'i', 'm'});
         fs::create_symlink("victim.png", f.File("p.png.partial"));
       }),
       {"info", "v.fzv", "--picture", "p.png"},
       0,
       {"tamblo: \"p.png.partial\" is not a plain file of its own: writing into "
        "\"p.png.1.partial\" instead"},
       described,
       pictureAt("p.png")},
      {"what an earlier run left at the partial name stays, the next name is used",
       voiceAnd([](const FileFaults& f) {
         WriteWholeFile(f.File("p.png.partial"), {'l', 'e', 'f', 't'});
       }),
       {"info", "v.fzv", "--picture", "p.png"},
       0,
       {"tamblo: \"p.png.partial\" holds what an earlier run left and stays as it is: writing "
        "into \"p.png.1.partial\" instead"},
       described,
       pictureAt("p.png")},
      {"a pipe is refused, never opened",
       voiceAnd(fifo),
       {"info", "v.fzv", "--picture", "p.png"},
       1,
       {pipeRefused},
       described,
       nothing},
      {"a pipe is never replaced, even with --force",
       voiceAnd(fifo),
       {"info", "v.fzv", "--picture", "p.png", "-f"},
       1,
       {pipeRefused},
       described,
       nothing},
      {"a folder",
       voiceAnd([](const FileFaults& f) { fs::create_directory(f.File("adir")); }),
       {"info", "v.fzv", "--picture", "adir", "-f"},
       1,
       {"tamblo: \"adir\" is a folder: give the name of a file to write, such as "
        "\"adir/voice.fzv\""},
       described,
       nothing},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    c.setUp(*this);
    Folder expected = Snapshot(m_work.Path());
    const TambloRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    ExpectLinesInOrder(run.err, c.errLines);
    EXPECT_EQ(run.out.find("picture:       p.png (800 x 200)\n") != std::string::npos,
              c.status == 0)
        << run.out;
    c.change(expected);
    EXPECT_EQ(Differences(expected, Snapshot(m_work.Path())), "");
  }
}

// A picture that cannot be written whole ends the run with the reason, and what was there before
// stays as it was.
TEST_F(FileFaults, APictureOnAFullDiskOrPastTheSizeLimitIsAFailureAndLeavesNothing) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  for (const WriteFault& c : kWriteFaults) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    // The compressed picture takes about 3.5 KB: a disk of one page, which the old file holds,
    // and a limit of 1 KB are too small for it.
    if (*c.folder && !MountSmallDisk(c.folder, "4k")) {
      std::printf("(no tmpfs can be mounted here: the full disk is left to the size limit)\n");
      continue;
    }
    const std::string name = std::string(c.folder) + (*c.folder ? "/" : "") + "p.png";
    WriteWholeFile(File("v.fzv"), Bytes(voice.begin(), voice.end()));
    WriteWholeFile(File(name), {'o', 'l', 'd'});
    const Folder before = Snapshot(m_work.Path());
    rlimit limitBefore{};
    getrlimit(RLIMIT_FSIZE, &limitBefore);
    if (c.sizeLimit) {
      // Inherited by the program; this process writes nothing until it is put back.
      rlimit limited = limitBefore;
      limited.rlim_cur = 1024;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    const TambloRun run = Run({"info", "v.fzv", "--picture", name, "--force"});
    setrlimit(RLIMIT_FSIZE, &limitBefore);

    EXPECT_EQ(run.status, 1) << run.err;
    ExpectLinesInOrder(run.err, {"tamblo: \"" + name + "\": " + c.reason});
    EXPECT_EQ(run.out.find("picture:"), std::string::npos) << run.out;
    EXPECT_EQ(Differences(before, Snapshot(m_work.Path())), "");
    if (!m_mounted.empty()) {
      umount2(m_mounted.c_str(), MNT_DETACH);
      m_mounted.clear();
    }
  }
}

// A log that cannot be written in full is said once, after the Get's own lines, with the reason,
// and fails a run that otherwise went well; the dump itself is whole.
TEST_F(FileFaults, ALogCutShortIsSaidOnceAndFailsTheRun) {
  const std::string effect = DumpFileText(MakeEffectDump());
  for (const WriteFault& c : kWriteFaults) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    // A Get of an effect logs some 6 KB.
    if (*c.folder && !MountSmallDisk(c.folder, "4k")) {
      std::printf("(no tmpfs can be mounted here: the full disk is left to the size limit)\n");
      continue;
    }
    const std::string log = std::string(c.folder) + (*c.folder ? "/" : "") + "midi.log";
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    if (c.sizeLimit) {
      rlimit limited = before;
      limited.rlim_cur = c.sizeLimit;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    const TambloRun run =
        Run({"--simulator", "--yes", "--sim-dump", "effect", "--log", log, "get", "fx.fze"});
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, std::string("Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ\n"
                                   "tamblo: the log ") +
                           log + " could not be written in full: " + c.reason + "\n");
    EXPECT_EQ(run.out, "Received into fx.fze\n");
    EXPECT_EQ(AsText(ReadWholeFile(File("fx.fze"))), effect);
    EXPECT_LE(fs::file_size(File(log)), 4096u);
    if (!m_mounted.empty()) {
      umount2(m_mounted.c_str(), MNT_DETACH);
      m_mounted.clear();
    }
  }
}

// The received dump is renamed over its name when it is whole: a log of that name would go with
// it, so the two cannot be one file, whichever extension the dump's kind gives.
TEST_F(FileFaults, TheLogCannotBeTheFileTheGetWrites) {
  const struct {
    const char* log;
    const char* typed;
  } cases[] = {{"f.fzv", "f.fzv"}, {"f.fzv", "f"}, {"./f.fzv", "f.fzb"}, {"f.fzv", "sub/../f.fzf"}};
  fs::create_directory(m_work.Path() / "sub");
  WriteWholeFile(File("f.fzv"), {'m', 'i', 'n', 'e'});
  const Folder before = Snapshot(m_work.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.log) + " " + c.typed);
    const TambloRun run = Run({"--simulator", "--yes", "--log", c.log, "get", "-f", c.typed});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("tamblo: --log ") + c.log +
                           " names the file the dump is written to: give the log a name of its "
                           "own.\n");
    EXPECT_EQ(Differences(before, Snapshot(m_work.Path())), "");
  }
}

// A convert that fails once it has written part of its file removes that part and says so: the
// input is there to convert again.
TEST_F(FileFaults, AConvertThatFailsRemovesWhatItWroteAndSaysSo) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  for (const WriteFault& c : kWriteFaults) {
    for (const char* out : {"o.fzv", "o.wav"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + out);
      EmptyWorkFolder();
      if (*c.folder && !MountSmallDisk(c.folder, "8k")) {
        std::printf("(no tmpfs can be mounted here: the full disk is left to the size limit)\n");
        continue;
      }
      WriteWholeFile(File("v.fzv"), Bytes(voice.begin(), voice.end()));
      const Folder before = Snapshot(m_work.Path());
      const std::string name = std::string(c.folder) + (*c.folder ? "/" : "") + out;
      rlimit limitBefore{};
      getrlimit(RLIMIT_FSIZE, &limitBefore);
      if (c.sizeLimit) {
        rlimit limited = limitBefore;
        limited.rlim_cur = c.sizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
      }
      const TambloRun run = Run({"--yes", "convert", "v.fzv", name});
      setrlimit(RLIMIT_FSIZE, &limitBefore);

      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_EQ(run.err, "File error\ntamblo: \"" + name + "\": " + c.reason + "\ntamblo: \"" +
                             name + ".partial\", the part written, removed; \"v.fzv\" is as it " +
                             "was\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(Differences(before, Snapshot(m_work.Path())), "");
      if (!m_mounted.empty()) {
        umount2(m_mounted.c_str(), MNT_DETACH);
        m_mounted.clear();
      }
    }
  }
}

// --sim-dump and fz1-sim --load take a regular dump file only: what else stands at the name is
// refused with its reason, nothing read from it (a FIFO with no writer would wait, /dev/zero
// never ends) and nothing written.
TEST_F(FileFaults, TheSimulatedSamplerRefusesWhatIsNoRegularDumpFile) {
  const std::string folder = m_config.File("folder");
  fs::create_directory(folder);
  const std::string fifo = m_config.File("fifo.fzv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = m_config.File("notes.fzv");
  WriteWholeFile(text, Bytes(3000, '#'));
  const std::string link = m_config.File("zero.fzv");
  fs::create_symlink("/dev/zero", link);
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {folder, "it is a folder"},
      {"/dev/zero", "it is a device, not a dump file"},
      {"/dev/full", "it is a device, not a dump file"},
      {link, "it is a device, not a dump file"},
      {fifo, "it is a FIFO, not a dump file"},
      {text, "not a dump file: no header of a full dump, voice, bank or effect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const TambloRun run = Run({"--simulator", "--yes", "--sim-dump", c.path, "get", "out.fzv"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("--sim-dump " + c.path +
                           ": not voice, bank, full, effect or cut, and not a dump file (" +
                           c.reason + ")"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Differences({}, Snapshot(m_work.Path())), "");

#ifdef FZ1_SIM_PROGRAM  // built with the system's MIDI only
    const TambloRun sim = RunProgram(FZ1_SIM_PROGRAM, {"--load", c.path}, m_work.Path().string(),
                                     m_config.Path().string());
    EXPECT_EQ(sim.status, 1) << sim.err;
    EXPECT_EQ(sim.err, "fz1-sim: " + c.reason + "\n");
#endif
  }
}

namespace {

// Special files made in the test's own folder; false where the machine does not allow one (a
// device node needs root).
bool MakeFifo(const std::string& path) {
  return mkfifo(path.c_str(), 0600) == 0;
}
bool MakeDevice(const std::string& path) {
  // The null device's numbers, under a name of the test's: the system's own is never touched.
  return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}
bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path))
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0)
    close(fd);
  return made;
}

std::string NeverReplaced(const std::string& name, const std::string& kind) {
  return "tamblo: \"" + name + "\" is " + kind +
         ", not a regular file: it is never replaced and was left as it was; give the name of a "
         "file to write";
}

std::string TakenMeanwhile(const std::string& name, const std::string& placed) {
  return "tamblo: \"" + name +
         "\" was taken by another file while this one was written, and was left as it was: kept "
         "as \"" +
         placed + "\" instead";
}

}  // namespace

// A pipe, a device or a socket under the name of any output (a received dump, a WAV file, a
// convert's OUT, a picture, the log) is refused with its kind named, --force or not, and stays.
TEST_F(FileFaults, APipeADeviceOrASocketIsNeverReplacedWhateverTheOptions) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  const Bytes voiceBytes(voice.begin(), voice.end());
  const std::string fifo = "a named pipe (FIFO)";
  const std::string device = "a character device";
  struct Case {
    const char* what;
    const char* special;  // the name it is made under
    bool (*make)(const std::string&);
    const std::string* kind;
    Args args;
  };
  const std::string socketKind = "a socket";
  const Case cases[] = {
      {"a pipe at the name of a Get",
       "f.fzv",
       MakeFifo,
       &fifo,
       {"--simulator", "--yes", "-f", "get", "f.fzv"}},
      {"a pipe at the name written, typed without its extension",
       "f.fzv",
       MakeFifo,
       &fifo,
       {"--simulator", "--yes", "-f", "get", "f"}},
      {"a pipe at a WAV file's name",
       "w.wav",
       MakeFifo,
       &fifo,
       {"--simulator", "--yes", "-f", "get", "w.wav"}},
      {"a device at the name of a Get",
       "dn.fzv",
       MakeDevice,
       &device,
       {"--simulator", "--yes", "-f", "get", "dn.fzv"}},
      {"a socket at the name of a Get",
       "s.fzv",
       MakeSocket,
       &socketKind,
       {"--simulator", "--yes", "-f", "get", "s.fzv"}},
      {"a device as the log",
       "null",
       MakeDevice,
       &device,
       {"--simulator", "--yes", "-f", "--log", "null", "get", "v2.fzv"}},
      {"a pipe as the log",
       "log",
       MakeFifo,
       &fifo,
       {"--simulator", "--yes", "-f", "--log", "log", "get", "v2.fzv"}},
      {"a pipe as the OUT of a convert",
       "out.fzv",
       MakeFifo,
       &fifo,
       {"convert", "-f", "v.fzv", "out.fzv"}},
      {"a device as the OUT of a resampling convert",
       "out.wav",
       MakeDevice,
       &device,
       {"convert", "-f", "--resample", "in.wav", "out.wav"}},
      {"a device as the picture",
       "full",
       MakeDevice,
       &device,
       {"info", "v.fzv", "-f", "--picture", "full"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    WriteWholeFile(File("v.fzv"), voiceBytes);
    WriteWholeFile(File("in.wav"), SilentWav(22050, 1000));
    if (!c.make(File(c.special))) {
      std::printf("(%s cannot be made here: %s)\n", c.kind->c_str(), std::strerror(errno));
      continue;
    }
    const Folder expected = Snapshot(m_work.Path());
    const TambloRun run = Run(c.args);
    EXPECT_EQ(run.status, 1) << run.err;
    ExpectLinesInOrder(run.err, {NeverReplaced(c.special, *c.kind)});
    EXPECT_EQ(run.out.find("Received"), std::string::npos) << run.out;
    EXPECT_EQ(Differences(expected, Snapshot(m_work.Path())), "");
  }

  // A link to a device is a name of its own: replaced with --force, never followed.
  EmptyWorkFolder();
  if (MakeDevice(File("dev"))) {
    fs::create_symlink("dev", File("l.fzv"));
    Folder expected = Snapshot(m_work.Path());
    const TambloRun run = Run({"--simulator", "--yes", "-f", "get", "l.fzv"});
    EXPECT_EQ(run.status, 0) << run.err;
    expected["l.fzv"] = {Entry::kFile, voice};
    EXPECT_EQ(Differences(expected, Snapshot(m_work.Path())), "");
  }
}

// What takes the name while the dump arrives (another program's file, a pipe) is left as it is
// unless --force allowed replacing a file; the dump is kept under the first free name beside it,
// one line says where, and the run fails.
TEST_F(FileFaults, ANameTakenWhileTheDumpArrivesIsLeftAndTheDumpKeptUnderAFreeName) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  const Bytes other = {'o', 't', 'h', 'e', 'r'};
  struct Case {
    const char* what;
    bool force;
    bool (*takeName)(const std::string& path);  // done while the blocks arrive
    const char* before;                         // a name taken before the run; nullptr: none
    const char* placed;                         // where the dump ends up
  };
  const auto writeOther = +[](const std::string& path) {
    WriteWholeFile(path, {'o', 't', 'h', 'e', 'r'});
    return true;
  };
  const Case cases[] = {
      {"another program's file, without --force", false, writeOther, nullptr, "x-1.fzv"},
      {"and the first free name is taken too", false, writeOther, "x-1.fzv", "x-2.fzv"},
      {"another program's file, with --force, is replaced", true, writeOther, nullptr, "x.fzv"},
      {"a pipe, even with --force", true, MakeFifo, nullptr, "x-1.fzv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    if (c.before)
      WriteWholeFile(File(c.before), other);
    Args args = {"--simulator", "--yes", "--sim-paced", "get", "x.fzv"};
    if (c.force)
      args.insert(args.begin(), "--force");
    auto running = Start(args);
    ASSERT_TRUE(WaitForSize(File("x.fzv.partial"), kDumpBlockSize));
    ASSERT_TRUE(c.takeName(File("x.fzv")));
    Folder expected = Snapshot(m_work.Path());
    const TambloRun run = running->Finish();
    expected.erase("x.fzv.partial");
    expected[c.placed] = {Entry::kFile, voice};
    EXPECT_EQ(Differences(expected, Snapshot(m_work.Path())), "");
    if (std::string(c.placed) == "x.fzv") {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, "Received into x.fzv\n");
    } else {
      EXPECT_EQ(run.status, 1) << run.err;
      ExpectLinesInOrder(run.err, {TakenMeanwhile("x.fzv", c.placed)});
      EXPECT_EQ(run.out, "");
    }
  }
}

// A Get waiting for the sampler while a second Get writes the same name: the first finds the name
// taken when its dump is complete, and keeps its dump beside the second's file, which stays.
TEST_F(FileFaults, AGetThatWaitedAtThePromptDoesNotReplaceTheFileASecondGetMadeMeanwhile) {
  const std::string first = DumpFileText(MakeVoiceDump());
  ASSERT_TRUE(SaveDumpFile(m_config.File("other.fzv"), MakeVoiceDump(3, 1000.0)));
  const std::string second = DumpFileText(MakeVoiceDump(3, 1000.0));
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "with --force" : "without --force");
    EmptyWorkFolder();
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    Args args = {"--simulator", "get", "x.fzv"};
    if (force)
      args.push_back("-f");
    // Without --yes at a terminal, the first Get waits for Enter at the sampler's prompt.
    auto waiting = StartProgram(TAMBLO_PROGRAM, args, m_work.Path().string(),
                                m_config.Path().string(), {}, slave);
    ASSERT_TRUE(waiting->WaitForErr("[press Enter here when the FZ-1 is ready]"));
    const TambloRun meanwhile =
        Run({"--simulator", "--yes", "--sim-dump", m_config.File("other.fzv"), "get", "x.fzv"});
    EXPECT_EQ(meanwhile.status, 0) << meanwhile.err;
    ASSERT_EQ(write(master, "\n", 1), 1);
    const TambloRun run = waiting->Finish();
    close(slave);
    close(master);
    if (force) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(Differences({{"x.fzv", {Entry::kFile, first}}}, Snapshot(m_work.Path())), "");
    } else {
      EXPECT_EQ(run.status, 1) << run.err;
      ExpectLinesInOrder(run.err, {TakenMeanwhile("x.fzv", "x-1.fzv")});
      EXPECT_EQ(Differences({{"x.fzv", {Entry::kFile, second}}, {"x-1.fzv", {Entry::kFile, first}}},
                            Snapshot(m_work.Path())),
                "");
    }
  }
}

// Six Gets started at once into one name: one of them says it received into that name, and every
// dump that was received is in a file of its own; no run replaced another's file. The others are
// refused at the start or find the name taken at the end, as the timing falls.
TEST_F(FileFaults, GetsStartedAtOnceIntoOneNameNeverReplaceEachOther) {
  const std::string voice = DumpFileText(MakeVoiceDump());
  constexpr int kRuns = 6;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EmptyWorkFolder();
    std::vector<std::unique_ptr<RunningTamblo>> running;
    for (int i = 0; i < kRuns; ++i)
      running.push_back(Start({"--simulator", "--yes", "get", "same.fzv"}));
    int intoTheName = 0;
    Folder expected;
    for (auto& r : running) {
      const TambloRun run = r->Finish();
      if (run.status == 0) {
        EXPECT_EQ(run.out, "Received into same.fzv\n");
        ++intoTheName;
        expected["same.fzv"] = {Entry::kFile, voice};
        continue;
      }
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_EQ(run.out, "");
      const std::string taken = "\" instead\n";
      const size_t end = run.err.find(taken);
      if (end == std::string::npos) {
        // Started late enough to find the name taken, or the partial file held.
        EXPECT_TRUE(run.err.find("tamblo: another transfer is writing \"same.fzv.partial\"") !=
                        std::string::npos ||
                    run.err.find("\"same.fzv\" already exists. Replace it? No") !=
                        std::string::npos)
            << run.err;
        continue;
      }
      const size_t start = run.err.rfind('"', end - 1);
      const std::string placed = run.err.substr(start + 1, end - start - 1);
      ExpectLinesInOrder(run.err, {TakenMeanwhile("same.fzv", placed)});
      EXPECT_EQ(expected.count(placed), 0u) << placed << " named twice";
      expected[placed] = {Entry::kFile, voice};
    }
    EXPECT_EQ(intoTheName, 1);
    EXPECT_EQ(Differences(expected, Snapshot(m_work.Path())), "");
  }
}

namespace {

// The zero device's numbers: it never ends.
bool MakeEndlessDevice(const std::string& path) {
  return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
}

bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid != 0;
}

}  // namespace

// A pipe or a device given as a file to read is refused before anything is read from it: a device
// such as /dev/zero never ends, and a pipe waits for a writer that may never come. Nothing is
// written, and the run ends at once.
TEST_F(FileFaults, APipeOrADeviceIsNeverReadAsAnInput) {
  const std::string fifo = "a named pipe (FIFO)";
  const std::string device = "a character device";
  struct Case {
    const char* what;
    const char* name;
    bool (*make)(const std::string&);
    const std::string* kind;
    Args args;
  };
  const Case cases[] = {
      {"a pipe as the WAV file of a convert",
       "u.wav",
       MakeFifo,
       &fifo,
       {"--yes", "convert", "u.wav", "o.fzv"}},
      {"an endless device as the WAV file of a convert",
       "u.wav",
       MakeEndlessDevice,
       &device,
       {"--yes", "convert", "u.wav", "o.wav"}},
      {"an endless device to resample",
       "u.wav",
       MakeEndlessDevice,
       &device,
       {"--yes", "convert", "--resample", "u.wav", "o.fzv"}},
      {"a pipe to send", "p.fzv", MakeFifo, &fifo, {"--simulator", "--yes", "send", "p.fzv"}},
      {"an endless device to send as a WAV file",
       "u.wav",
       MakeEndlessDevice,
       &device,
       {"--simulator", "--yes", "send", "u.wav"}},
      {"a pipe to describe", "u.wav", MakeFifo, &fifo, {"info", "u.wav"}},
      {"an endless device to describe", "p.fzv", MakeEndlessDevice, &device, {"info", "p.fzv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyWorkFolder();
    if (!c.make(File(c.name))) {
      std::printf("(%s cannot be made here: %s)\n", c.kind->c_str(), std::strerror(errno));
      continue;
    }
    const Folder before = Snapshot(m_work.Path());
    auto running = Start(c.args);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!HasEnded(running->Pid()) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool ended = HasEnded(running->Pid());
    if (!ended)
      kill(running->Pid(), SIGKILL);
    const TambloRun run = running->Finish();
    ASSERT_TRUE(ended) << "still reading after 20 s:\n" << run.err;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(*c.kind + ", not a regular file: what it holds has no size that can be "
                                     "known, so it is not read"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Differences(before, Snapshot(m_work.Path())), "");
  }
}

// A settings file that is a pipe would hold every command that reads the settings until a writer
// came: it is not read, and one line says so.
TEST_F(FileFaults, ASettingsFileThatIsAPipeIsNotRead) {
  fs::create_directories(m_config.Path() / "tamblo");
  const std::string ini = m_config.File("tamblo/tamblo.ini");
  ASSERT_TRUE(MakeFifo(ini));
  auto running = Start({"devices"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!HasEnded(running->Pid()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool ended = HasEnded(running->Pid());
  if (!ended)
    kill(running->Pid(), SIGKILL);
  const TambloRun run = running->Finish();
  ASSERT_TRUE(ended) << "still reading the settings after 20 s:\n" << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("tamblo: cannot read " + ini +
                         ": it is a named pipe (FIFO), not a regular file (it is left as it is)"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_fifo(ini));
}
