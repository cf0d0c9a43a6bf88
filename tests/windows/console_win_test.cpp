// Ctrl+C and Ctrl+Break in a Windows console end a transfer as SIGINT does on POSIX systems (a
// second one at once), and the wait for Enter ends with them.
#include <gtest/gtest.h>
// Without the multimedia headers, whose macros would take the MIDI layer's names.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "files/file_naming.h"
#include "platform/clock/cancel_request.h"
#include "platform/console/console_input.h"
#include "platform/console/signal_cancel.h"
#include "platform/discard_status.h"
#include "platform/files/system_file.h"
#include "platform/files/wide_path.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

uint64_t PlainSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data))
    return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

HANDLE CancelledEvent(const SignalCancel& signals) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(signals.CancelledFd()));
}

// A console of the test's own, so that the console's events reach it and the programs it starts.
void OwnConsole() {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
}

TEST(SignalCancelOnWindows, CtrlCCancelsAsSigintDoesAndEndsTheWaitForEnter) {
  OwnConsole();
  // Ctrl+Break goes by the same handler; wine sends it to no process group (see below).
  CancelRequest cancel;
  {
    SignalCancel signals(cancel);
    ASSERT_NE(signals.CancelledFd(), -1);
    EXPECT_EQ(signals.Signal(), 0);
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    ASSERT_EQ(WaitForSingleObject(CancelledEvent(signals), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(signals.Signal(), SIGINT);
    EXPECT_EQ(SignalCancel::ExitStatusFor(signals.Signal()), 130);
    EXPECT_TRUE(cancel.Requested());
    // The wait for Enter at a prompt ends at once once the run is cancelled.
    EXPECT_FALSE(WaitForInputOrCancel(stdin, signals.CancelledFd()));
  }
}

std::string ReadText(const std::string& path) {
  std::string text;
  if (std::FILE* file = OpenFileStream(path, "rb")) {
    for (int c = 0; (c = std::fgetc(file)) != EOF;)
      text.push_back(static_cast<char>(c));
    std::fclose(file);
  }
  return text;
}

std::wstring Wide(const std::string& text) {
  return WidePath(text);
}

BOOL WINAPI SwallowInTheTest(DWORD) {
  return TRUE;
}

// Ctrl+C in the middle of a Get of tamblo.exe, which shares the test's console: it ends with
// 130 and keeps what arrived beside the file; a second Ctrl+C ends it at once, the same way.
// (Wine sends no Ctrl+Break to a process group, which the program takes by the same way.)
TEST(SignalCancelOnWindows, CtrlCInTheMiddleOfAGetEndsItWith130) {
  OwnConsole();
  // The test goes on; tamblo.exe inherits nothing of this.
  ASSERT_TRUE(SetConsoleCtrlHandler(SwallowInTheTest, TRUE));
  for (const int presses : {1, 2}) {
    SCOPED_TRACE(std::to_string(presses) + " Ctrl+C");
    TempDir dir;
    const std::string file = dir.File("voice.fzv");
    std::string program = TAMBLO_PROGRAM;
    if (!program.empty() && program.front() == '/')
      program = "Z:" + program;
    std::wstring command =
        L"\"" + Wide(program) + L"\" --yes --simulator --sim-paced get \"" + Wide(file) + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const std::wstring errPath = Wide(dir.File("stderr.txt"));
    HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = err;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process));
    CloseHandle(err);
    // Once some blocks have arrived (the paced cable takes seconds for the voice).
    const std::string partial = PartialNameOf(file);
    for (int i = 0; i < 200 && PlainSize(partial) < 2048; ++i)
      Sleep(50);
    EXPECT_GE(PlainSize(partial), 2048u);
    for (int i = 0; i < presses; ++i) {
      ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
      Sleep(20);
    }
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(status, 130u) << ReadText(dir.File("stderr.txt"));
    EXPECT_FALSE(SomethingIsAt(file));
    EXPECT_GE(PlainSize(partial), 2048u);
    EXPECT_EQ(PlainSize(partial) % 1024, 0u);
  }
  SetConsoleCtrlHandler(SwallowInTheTest, FALSE);
}

// tamblo.exe run to its end with stdout and stderr on `out` and `err` (inherited handles).
DWORD RunTamblo(const std::wstring& arguments, HANDLE out, HANDLE err) {
  std::string program = TAMBLO_PROGRAM;
  if (!program.empty() && program.front() == '/')
    program = "Z:" + program;
  std::wstring command = L"\"" + Wide(program) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return 0xFFFFFFFF;
  WaitForSingleObject(process.hProcess, 60000);
  DWORD status = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

std::vector<std::wstring> LinesOf(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::wstring line;
  for (const wchar_t c : text) {
    if (c == L'\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != L'\r') {
      line.push_back(c);
    }
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

// The rows of a console screen, each without the blanks after it, up to the last written one.
std::vector<std::wstring> RowsOf(HANDLE screen, SHORT width, SHORT height) {
  std::vector<std::wstring> rows;
  for (SHORT y = 0; y < height; ++y) {
    std::wstring row(static_cast<size_t>(width), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(width), COORD{0, y}, &read);
    row.resize(row.find_last_not_of(L' ') == std::wstring::npos ? 0
                                                                : row.find_last_not_of(L' ') + 1);
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty())
    rows.pop_back();
  return rows;
}

// On a console, where the program hands the text of each call to the system in one piece
// rather than a character at a time, every line is what goes to a file, in the same order across
// stdout and stderr: a long help text on stdout, and a convert's "wrote" line on stdout followed
// by its warning on stderr. (Wine's console shows UTF-8 text in its ANSI code page although the
// program asks for UTF-8, so the names here are ASCII.)
TEST(ConsoleOutputOnWindows, AConsoleShowsTheSameLinesInTheSameOrderAsFiles) {
  OwnConsole();
  TempDir dir;
  const std::string in = dir.File("long.wav");
  WriteWholeFile(in, Mono16(36000, 600000));
  const std::string out = dir.File("long voice.fzv");
  struct Case {
    const char* what;
    std::wstring arguments;
  };
  const Case cases[] = {
      {"help", L"--help"},
      {"convert", L"convert --yes \"" + Wide(in) + L"\" \"" + Wide(out) + L"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outFile = CreateFileW(Wide(dir.File("out.txt")).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                 &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE errFile = CreateFileW(Wide(dir.File("err.txt")).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                 &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Each run writes the voice anew; whether one is there yet is of no matter.
    DiscardStatus(RemoveFile(out));
    const DWORD fileStatus = RunTamblo(c.arguments, outFile, errFile);
    CloseHandle(outFile);
    CloseHandle(errFile);
    std::vector<std::wstring> expected = LinesOf(Wide(ReadText(dir.File("out.txt"))));
    for (const std::wstring& line : LinesOf(Wide(ReadText(dir.File("err.txt")))))
      expected.push_back(line);
    ASSERT_GT(expected.size(), 1u);

    // The console's own screen, emptied, wide enough for the longest line.
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen, &info)) {
      CloseHandle(screen);
      GTEST_SKIP() << "wine's console has no screen without a display: scripts/test-windows.sh "
                      "runs this test on one";
    }
    const COORD size{std::max<SHORT>(info.dwSize.X, 250), std::max<SHORT>(info.dwSize.Y, 200)};
    ASSERT_TRUE(SetConsoleScreenBufferSize(screen, size)) << GetLastError();
    DWORD filled = 0;
    FillConsoleOutputCharacterW(screen, L' ', static_cast<DWORD>(size.X) * size.Y, COORD{0, 0},
                                &filled);
    SetConsoleCursorPosition(screen, COORD{0, 0});
    DiscardStatus(RemoveFile(out));
    EXPECT_EQ(RunTamblo(c.arguments, screen, screen), fileStatus);
    // Beside the lines, a console shows the progress bar, which a file is not given.
    std::vector<std::wstring> rows = RowsOf(screen, size.X, size.Y);
    std::erase_if(rows, [](const std::wstring& row) { return row.starts_with(L"[#"); });
    EXPECT_EQ(rows, expected);
    CloseHandle(screen);
  }
}

}  // namespace
