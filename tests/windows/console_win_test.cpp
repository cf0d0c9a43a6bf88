// Ctrl+C and Ctrl+Break in a Windows console end a transfer as SIGINT does on POSIX systems (a
// second one at once), and the wait for Enter ends with them.
#include <gtest/gtest.h>
// Without the multimedia headers, whose macros would take the MIDI layer's names.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <csignal>
#include <string>

#include "files/file_naming.h"
#include "platform/clock/cancel_request.h"
#include "platform/console/console_input.h"
#include "platform/console/signal_cancel.h"
#include "platform/files/system_file.h"
#include "platform/files/wide_path.h"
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

}  // namespace
