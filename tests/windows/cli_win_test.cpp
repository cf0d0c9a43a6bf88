// tamblo.exe run as a user runs it on Windows: Gets of every kind from the built-in simulated
// sampler and Sends back, into and from files with non-ASCII names, info and convert, and the
// exit statuses.
#include <gtest/gtest.h>
#include <windows.h>
// <mmsystem.h> needs what <windows.h> declares.
#include <mmsystem.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/system_file.h"
#include "platform/files/wide_path.h"
#include "tests/support/temp_dir.h"

namespace {

// Starts the program as a child process and judges it by its exit status, its caught output and
// the files it leaves. Runs go through RunTambloIn, which builds the command line, sends both
// output streams to files in the given folder, waits for the end and returns the result in a
// ProgramRun. The tests chain such runs: a get makes the dump that later info, convert, send or
// library runs read. Runs in one folder share the two capture files, so they must follow one
// another.
struct ProgramRun {
  // Keeps this value when the process could not be started, so such a run matches none of the
  // statuses 0, 1 and 2 that the tests expect.
  DWORD status = 0xFFFFFFFF;
  std::string out;
  std::string err;
};

// The quotes keep a path with spaces together as one argument; a quote inside gets a backslash
// before it, so a"b becomes "a\"b".
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  for (wchar_t c : argument) {
    if (c == L'"')
      quoted += L'\\';
    quoted += c;
  }
  return quoted + L"\"";
}

std::string ReadAll(const std::wstring& path) {
  std::string text;
  // Binary mode keeps "\r\n" as the program wrote it, which the exact comparison of output in the
  // slash test relies on. A file that cannot be opened reads as empty text.
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file)
    return text;
  // An int, not a char, so that a byte 0xFF stays distinct from EOF.
  int c = 0;
  while ((c = std::fgetc(file)) != EOF)
    text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

// The build's path of the program; under wine a path of the build machine is on drive Z:.
std::wstring ProgramPath() {
  std::string path = TAMBLO_PROGRAM;
  if (!path.empty() && path.front() == '/')
    path = "Z:" + path;
  return WidePath(path);
}

// Runs tamblo.exe with `arguments` (UTF-8) in `folder`, its output and errors caught in files
// there.
ProgramRun RunTambloIn(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments) {
  // CreateProcessW gets no separate program name below, so it takes the program from the first
  // quoted part of this line.
  std::wstring command = Quoted(ProgramPath());
  for (const std::string& argument : arguments)
    command += L" " + Quoted(WidePath(argument));
  const std::wstring outPath = WidePath((folder / "stdout.txt").string());
  const std::wstring errPath = WidePath((folder / "stderr.txt").string());
  // TRUE makes the handles inheritable. The child gets them only because CreateProcessW is also
  // told to inherit handles; both are needed.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // CREATE_ALWAYS empties what an earlier run in the same folder left, so the caught text belongs
  // to this run alone.
  HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  // Reading from NUL meets the end of input at once, so a prompt cannot leave the test waiting for
  // a key.
  HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag Windows ignores the three handles set below.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  ProgramRun run;
  // The command is passed as a writable buffer because CreateProcessW may change it in place.
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     WidePath(folder.string()).c_str(), &startup, &process)) {
    // The exit status is final only once the process has ended; asked earlier, it would be
    // STILL_ACTIVE. The wait has no limit, so a program that hangs holds up the test too.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Reached also when the start failed; the capture files are then still empty, and so are both
  // texts.
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

ProgramRun RunTamblo(const TempDir& dir, const std::vector<std::string>& arguments) {
  return RunTambloIn(dir.Path(), arguments);
}

// Gives the raw bytes of a file the program wrote. A missing file and an empty one both give an
// empty vector, so callers check for emptiness or size before they look inside.
std::vector<uint8_t> Contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = OpenFileStream(path, "rb");
  if (!file)
    return bytes;
  int c = 0;
  while ((c = std::fgetc(file)) != EOF)
    bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  return bytes;
}

// "Gr\u00fc\u00dfe" (German) and a Chinese letter, in UTF-8.
const std::string kNonAscii =
    "Gr\xC3\xBC\xC3\x9F"
    "e-\xE5\xA3\xB0";

TEST(CliOnWindows, EveryKindOfDumpIsReceivedIntoANonAsciiNameAndSentBack) {
  struct Case {
    const char* kind;
    const char* extension;
  };
  const Case cases[] = {{"voice", ".fzv"}, {"bank", ".fzb"}, {"full", ".fzf"}, {"effect", ".fze"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A fresh folder for each kind, so no dump or capture file carries over from the kind before.
    TempDir dir;
    const std::string file = dir.File(kNonAscii + "-" + c.kind + c.extension);
    const ProgramRun get =
        RunTamblo(dir, {"--yes", "--simulator", "--sim-dump", c.kind, "get", file});
    EXPECT_EQ(get.status, 0u) << get.err;
    const std::vector<uint8_t> bytes = Contents(file);
    // Must come before the size check, which an empty file would pass, as 0 % 1024 is 0.
    ASSERT_FALSE(bytes.empty()) << get.err;
    // A dump file is made of whole blocks of 1024 bytes.
    EXPECT_EQ(bytes.size() % 1024, 0u);
    const ProgramRun info = RunTamblo(dir, {"info", file});
    EXPECT_EQ(info.status, 0u) << info.err;
    const ProgramRun sendRun = RunTamblo(dir, {"--yes", "--simulator", "send", file});
    EXPECT_EQ(sendRun.status, 0u) << sendRun.err;
  }
}

TEST(CliOnWindows, AVoiceGoesToWavAndBackByConvertAndTheWavIsSent) {
  TempDir dir;
  const std::string voice = dir.File("voice.fzv");
  const std::string wav = dir.File(kNonAscii + ".wav");
  const std::string back = dir.File("back.fzv");
  ASSERT_EQ(RunTamblo(dir, {"--yes", "--simulator", "get", voice}).status, 0u);
  const ProgramRun toWav = RunTamblo(dir, {"convert", voice, wav});
  EXPECT_EQ(toWav.status, 0u) << toWav.err;
  const std::vector<uint8_t> wavBytes = Contents(wav);
  // 44 bytes is the smallest usual WAV header: 12 for RIFF and WAVE, 24 for the format chunk and 8
  // to open the data chunk. The check also guards the four-byte slice below.
  ASSERT_GE(wavBytes.size(), 44u);
  EXPECT_EQ(std::string(wavBytes.begin(), wavBytes.begin() + 4), "RIFF");
  const ProgramRun toVoice = RunTamblo(dir, {"convert", wav, back});
  EXPECT_EQ(toVoice.status, 0u) << toVoice.err;
  EXPECT_FALSE(Contents(back).empty());
  const ProgramRun sendRun = RunTamblo(dir, {"--yes", "--simulator", "send", "--resample", wav});
  EXPECT_EQ(sendRun.status, 0u) << sendRun.err;
}

TEST(CliOnWindows, InfoDrawsTheVoiceIntoAPngPicture) {
  TempDir dir;
  const std::string voice = dir.File("voice.fzv");
  const std::string picture = dir.File(kNonAscii + ".png");
  ASSERT_EQ(RunTamblo(dir, {"--yes", "--simulator", "get", voice}).status, 0u);
  const ProgramRun info = RunTamblo(dir, {"info", voice, "--picture", picture});
  EXPECT_EQ(info.status, 0u) << info.err;
  const std::vector<uint8_t> png = Contents(picture);
  // The signature, then IHDR: 800 x 200, 8-bit RGB.
  const std::vector<uint8_t> start = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,
                                      0,    0,    13,  'I', 'H',  'D',  'R',  0,    0,
                                      3,    0x20, 0,   0,   0,    200,  8,    2};
  // The slice below needs all 26 bytes: 8 of signature, 8 of chunk length and type, 4 each for
  // width and height, then bit depth and colour type. PNG numbers are big-endian, so 3, 0x20 is
  // 800.
  ASSERT_GE(png.size(), start.size());
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(start.size())),
            start);
}

TEST(CliOnWindows, APathOfThreeHundredCharactersIsReceivedIntoDescribedConvertedAndSent) {
  TempDir dir;
  const std::string name = kNonAscii + "-voice";
  std::string folder = dir.Path().string();
  // Sums the later voice path: folder, separator, name and a four-character extension. Each round
  // adds 61 characters. The name takes 17 bytes, so a folder of 40 grows in four rounds to 284 and
  // the path to 306. Sizes are UTF-8 bytes; the name has 4 fewer UTF-16 units, which still leaves
  // the path beyond the classic limit of 260.
  while (folder.size() + 1 + name.size() + 4 < 300) {
    folder += "\\" + std::string(60, 'd');
    // One level at a time, since CreateDirectoryW makes only the last folder of a path.
    ASSERT_TRUE(CreateDirectoryW(FileSystemPath(folder).c_str(), nullptr)) << GetLastError();
  }
  const std::string voice = folder + "\\" + name + ".fzv";
  const std::string wav = folder + "\\" + name + ".wav";
  const std::string picture = folder + "\\" + name + ".png";
  ASSERT_GE(voice.size(), 300u);
  const ProgramRun get = RunTamblo(dir, {"--yes", "--simulator", "get", voice});
  EXPECT_EQ(get.status, 0u) << get.err;
  // The simulated voice is 9 blocks, 9216 bytes, so a file cut short fails here.
  EXPECT_EQ(Contents(voice).size(), 9u * 1024) << get.err;
  const ProgramRun info = RunTamblo(dir, {"info", voice, "--picture", picture});
  EXPECT_EQ(info.status, 0u) << info.err;
  EXPECT_NE(info.out.find("voice dump file"), std::string::npos) << info.out;
  EXPECT_FALSE(Contents(picture).empty());
  const ProgramRun convert = RunTamblo(dir, {"convert", voice, wav});
  EXPECT_EQ(convert.status, 0u) << convert.err;
  // libsndfile opens it for the resampling.
  const ProgramRun sendRun = RunTamblo(dir, {"--yes", "--simulator", "send", "--resample", wav});
  EXPECT_EQ(sendRun.status, 0u) << sendRun.err;
}

TEST(CliOnWindows, TheExitStatusesAreThoseOfTheLinuxBuild) {
  TempDir dir;
  struct Case {
    std::vector<std::string> arguments;
    DWORD status;
  };
  // 2 stands for a command line that makes no sense, such as an unknown command or a missing
  // argument; 1 for a well-formed command that fails on its file or folder.
  const Case cases[] = {
      {{"--version"}, 0},
      {{"gte", "x.fzv"}, 2},
      {{"info"}, 2},
      {{"info", dir.File("missing.fzv")}, 1},
      {{"--yes", "--simulator", "send", dir.File("missing.fzv")}, 1},
      {{"--yes", "--simulator", "get", dir.Path().string() + "\\"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramRun run = RunTamblo(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
  }
}

TEST(CliOnWindows, TheLogNamesEveryMessage) {
  TempDir dir;
  const std::string log = dir.File(kNonAscii + ".log");
  const ProgramRun get =
      RunTamblo(dir, {"--yes", "--simulator", "--log", log, "get", dir.File("voice.fzv")});
  EXPECT_EQ(get.status, 0u) << get.err;
  const std::vector<uint8_t> bytes = Contents(log);
  const std::string text(bytes.begin(), bytes.end());
  // F0 opens a MIDI system exclusive message; the log is expected to show message bytes as spaced
  // hex. One match anywhere is enough, and a failure prints just the first 400 characters.
  EXPECT_NE(text.find("F0 44 02 00 70"), std::string::npos) << text.substr(0, 400);
}

// Without --simulator the devices are WinMM's. Where there are none (wine here) none is listed,
// and a Get fails with WinMM's own text for a device id out of range.
TEST(CliOnWindows, WithoutTheSimulatorTheDevicesAreWinmms) {
  TempDir dir;
  char outOfRange[256] = {};
  // Asked of the system at run time, because the wording can differ between Windows languages and
  // wine.
  midiOutGetErrorTextA(MMSYSERR_BADDEVICEID, outOfRange, sizeof(outOfRange));
  // With real devices present the Get below could reach one of them, and the expected error would
  // not be certain.
  if (midiInGetNumDevs() > 0 || midiOutGetNumDevs() > 0)
    GTEST_SKIP() << "this machine has MIDI devices";
  const ProgramRun devices = RunTamblo(dir, {"devices"});
  EXPECT_EQ(devices.status, 0u) << devices.err;
  const ProgramRun get = RunTamblo(dir, {"--yes", "get", dir.File("voice.fzv")});
  EXPECT_EQ(get.status, 1u) << get.err;
  EXPECT_NE(get.err.find(outOfRange), std::string::npos) << get.err;
}

}  // namespace

namespace {

// Arguments that start with "/" are paths on the current drive, as they may be on Windows, never
// options. The folder is the program's own, on the drive whose root is the build machine's
// under wine (Z:), where such a path means the same to wine as to Windows.
TEST(CliOnWindows, AnArgumentThatStartsWithASlashIsAPath) {
  // The process id keeps test runs that overlap in time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::path(ProgramPath()).parent_path() /
                                       ("slash-test-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  std::string onThisDrive = folder.string();
  // Guards the index and the cut below, which need a drive letter, a colon and something after
  // them.
  ASSERT_GE(onThisDrive.size(), 3u);
  ASSERT_EQ(onThisDrive[1], ':');
  // Drops the drive, then turns the separators round: Z:\build\slash-test-12 becomes
  // /build/slash-test-12.
  onThisDrive = onThisDrive.substr(2);
  for (char& c : onThisDrive)
    c = c == '\\' ? '/' : c;
  const std::string voice = onThisDrive + "/voice.fzv";
  // A path without a drive letter is resolved on the current drive, so the child must run in this
  // folder for the path to lead back to it.
  const ProgramRun get = RunTambloIn(folder, {"--yes", "--simulator", "get", voice});
  EXPECT_EQ(get.status, 0u) << get.err;
  // The path must come back as it was typed, with its forward slashes and no drive added.
  EXPECT_EQ(get.out, "Received into " + voice + "\r\n");
  const ProgramRun info = RunTambloIn(folder, {"info", voice});
  EXPECT_EQ(info.status, 0u) << info.err;
  EXPECT_NE(info.out.find("voice dump file"), std::string::npos) << info.out;
  EXPECT_EQ(info.err, "");
  // With an error_code, remove_all reports a failure there instead of throwing, so failed cleanup
  // does not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

// The library keeps a non-ASCII path as the file's own name: scanned, shown, tagged and found by
// it, and printed back in UTF-8.
TEST(CliOnWindows, TheLibraryCataloguesNonAsciiPathsAndGivesThemBack) {
  TempDir dir;
  const std::string folder = dir.File(kNonAscii);
  ASSERT_TRUE(CreateDirectoryW(WidePath(folder).c_str(), nullptr));
  const std::string voice = folder + "\\" + kNonAscii + ".fzv";
  ASSERT_EQ(RunTamblo(dir, {"--yes", "--simulator", "get", voice}).status, 0u);
  // The database and the capture files lie beside the scanned folder, not in it, so the scan finds
  // the voice alone and must count exactly one file.
  const std::string library = dir.File("library.sqlite");
  const ProgramRun scan = RunTamblo(dir, {"library", "scan", folder, "--library", library});
  EXPECT_EQ(scan.status, 0u) << scan.err;
  EXPECT_NE(scan.out.find("1 files: 1 added"), std::string::npos) << scan.out;
  EXPECT_EQ(RunTamblo(dir, {"library", "tag", voice, "gig", "--library", library}).status, 0u);
  const ProgramRun show = RunTamblo(dir, {"library", "show", voice, "--library", library});
  EXPECT_EQ(show.status, 0u) << show.err;
  // The padding after "file:" is part of the match, so a change to the column layout of the
  // listing fails here.
  EXPECT_NE(show.out.find("file:          " + voice), std::string::npos) << show.out;
  // The search has to find the voice by the tag set two runs earlier, which shows that tags
  // outlive the process that wrote them.
  const ProgramRun found =
      RunTamblo(dir, {"library", "search", "", "--tag", "gig", "--library", library});
  EXPECT_NE(found.out.find(voice), std::string::npos) << found.out;
}
