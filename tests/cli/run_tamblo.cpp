/*
 * Starts a program as a child process with its own environment, folder and captured output, and
 * reads the results back for tests. The other start and run functions end in StartProgram, which
 * builds the environment and arguments, makes a RunningTamblo and spawns the child into it. That
 * object owns the process id and the capture folder until Finish or its destructor reaps the
 * child. The last two functions turn log text, and the exchange expected of a Get, into lists that
 * can be compared.
 */
#include "tests/cli/run_tamblo.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <thread>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

std::string Slurp(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

RunningTamblo::RunningTamblo() {
  char pattern[] = "/tmp/tamblo-run-XXXXXX";
  // mkdtemp replaces the X's in place, so the pattern must be a writable array.
  if (!mkdtemp(pattern))
    throw std::runtime_error("cannot make a folder for the output");
  m_capture = pattern;
}

RunningTamblo::~RunningTamblo() {
  // The test matters: kill with -1 would signal every process the user may signal. The id is -1
  // after Finish and when the spawn failed.
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  std::filesystem::remove_all(m_capture);
}

TambloRun RunningTamblo::Finish() {
  int wstatus = 0;
  waitpid(m_pid, &wstatus, 0);
  // Once reaped, the id may be given to another process, so the destructor must not find it here.
  m_pid = -1;
  TambloRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = Slurp(m_capture + "/out");
  // Standard error may have gone elsewhere (a terminal).
  if (std::filesystem::exists(m_capture + "/err"))
    run.err = Slurp(m_capture + "/err");
  return run;
}

std::string RunningTamblo::ErrSoFar() const {
  return Slurp(m_capture + "/err");
}

bool RunningTamblo::WaitForErr(const std::string& text) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ErrSoFar().find(text) != std::string::npos)
      return true;
    siginfo_t ended{};
    // WNOWAIT leaves the ended child to be reaped, so Finish can still get its status. With
    // WNOHANG the call also returns 0 while the child runs, and only si_pid staying 0 tells the
    // two apart. The text is looked for once more because it may have been written between the
    // last look and the end.
    if (waitid(P_PID, static_cast<id_t>(m_pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid != 0)
      return ErrSoFar().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TambloRun RunTamblo(const std::vector<std::string>& args, const std::string& folder,
                    const std::string& configHome, const std::vector<std::string>& env) {
  return RunProgram(TAMBLO_PROGRAM, args, folder, configHome, env);
}

TambloRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder, const std::string& configHome,
                     const std::vector<std::string>& env) {
  // The temporary lives until Finish has copied the output, then its destructor removes the
  // folder.
  return StartProgram(program, args, folder, configHome, env)->Finish();
}

std::unique_ptr<RunningTamblo> StartTamblo(const std::vector<std::string>& args,
                                           const std::string& folder, const std::string& configHome,
                                           const std::vector<std::string>& env) {
  return StartProgram(TAMBLO_PROGRAM, args, folder, configHome, env);
}

std::unique_ptr<RunningTamblo> StartProgram(const std::string& program,
                                            const std::vector<std::string>& args,
                                            const std::string& folder,
                                            const std::string& configHome,
                                            const std::vector<std::string>& env, int standardInput,
                                            int standardError) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The caller's own simulator setting must not leak into the run.
    if (entry.rfind("TAMBLO_SIMULATOR=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
        entry.rfind("XDG_DATA_HOME=", 0) != 0)
      envStrings.push_back(entry);
  }
  envStrings.push_back("XDG_CONFIG_HOME=" + configHome);
  // The library's catalogue (an archive adds to it) beside the profile, not in the user's own.
  envStrings.push_back("XDG_DATA_HOME=" + configHome + "/data");
  // Applied last, so a setting can replace even the XDG folders above, and the later of two for
  // one name wins.
  for (const std::string& setting : env) {
    const std::string name = setting.substr(0, setting.find('='));
    std::erase_if(envStrings, [&name](const std::string& entry) {
      // The "=" is compared too, so "HOME" removes "HOME=/x" but not "HOMEPAGE=y".
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (setting.find('=') != std::string::npos)
      envStrings.push_back(setting);
  }

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Pointers are taken only now that envStrings is complete, since growing it could move the
  // strings.
  std::vector<char*> envp;
  for (auto& e : envStrings)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  // Made before the spawn, so that a failure below still removes the folder.
  std::unique_ptr<RunningTamblo> running(new RunningTamblo);
  const std::string outPath = running->m_capture + "/out", errPath = running->m_capture + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (standardInput >= 0)
    posix_spawn_file_actions_adddup2(&actions, standardInput, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
  if (standardError >= 0)
    posix_spawn_file_actions_adddup2(&actions, standardError, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
  // The actions run in order in the child before the program is loaded, so a relative program path
  // is looked up from this folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    throw std::runtime_error("cannot start " + program);

  running->m_pid = pid;
  return running;
}

std::vector<std::string> LoggedCommands(const std::string& logText) {
  const std::regex line(
      R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})  \+\d+\.\d{3} s  (in |out)  (\d+) bytes  (F0 44 02 00 70 ([0-9A-F]{2})[0-9A-F ]*F7)\n)");
  std::vector<std::string> commands;
  for (auto it = std::sregex_iterator(logText.begin(), logText.end(), line);
       it != std::sregex_iterator(); ++it) {
    const std::string direction = (*it)[2];
    commands.push_back(direction.substr(0, direction.find(' ')) + ":" + (*it)[5].str());
    // Bytes are two digits with single spaces between, so n bytes take 3n - 1 characters: "F0 44
    // 02 00 70 71 F7" is 7 bytes and 20 characters.
    if (std::stoul((*it)[3]) * 3 - 1 != (*it)[4].str().size())
      commands.push_back("bad line: " + (*it)[0].str());
  }
  return commands;
}

std::vector<std::string> GetCommands(size_t blocks) {
  std::vector<std::string> commands = {"in:70", "out:72"};
  // One block gives 16 pairs, 35 entries in all; none gives just in:70, out:72, in:71.
  for (size_t i = 0; i < 16 * blocks; ++i) {
    commands.push_back("in:74");
    commands.push_back("out:72");
  }
  commands.push_back("in:71");
  return commands;
}
