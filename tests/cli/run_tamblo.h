// Runs the built tamblo program as the user would, in a folder of the test's, with no terminal
// and no input, and a configuration folder of its own.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// Whether the build has the GUI's program, which tamblo runs when it is given no command (the
// programs that test it say so with TAMBLO_GUI_BUILT).
#ifdef TAMBLO_GUI_BUILT
inline constexpr bool kGuiBuilt = true;
#else
inline constexpr bool kGuiBuilt = false;
#endif

struct TambloRun {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// `env` holds "NAME=value" settings, each in place of the caller's NAME, and bare "NAME"s, each
// taken out of the environment. XDG_CONFIG_HOME is `configHome`, XDG_DATA_HOME `configHome`/data.
TambloRun RunTamblo(const std::vector<std::string>& args, const std::string& folder,
                    const std::string& configHome, const std::vector<std::string>& env = {});
// The same for another program of the build.
TambloRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder, const std::string& configHome,
                     const std::vector<std::string>& env = {});

// A run started and not yet waited for, for tests that act while it runs (a second run beside
// it, a signal).
class RunningTamblo {
 public:
  ~RunningTamblo();  // kills and reaps the run if Finish was not called
  pid_t Pid() const { return m_pid; }
  // Waits for the run to end.
  TambloRun Finish();
  // What the run has written to standard error so far.
  std::string ErrSoFar() const;
  // Waits (sleeping) until standard error holds `text`; false when the run ended or a minute
  // passed first.
  bool WaitForErr(const std::string& text) const;

 private:
  friend std::unique_ptr<RunningTamblo> StartProgram(const std::string&,
                                                     const std::vector<std::string>&,
                                                     const std::string&, const std::string&,
                                                     const std::vector<std::string>&, int, int);
  RunningTamblo();
  pid_t m_pid = -1;
  std::string m_capture;  // a folder of its own for standard output and error
};
std::unique_ptr<RunningTamblo> StartTamblo(const std::vector<std::string>& args,
                                           const std::string& folder, const std::string& configHome,
                                           const std::vector<std::string>& env = {});
// The same for another program of the build.
// `standardInput` is a descriptor to read from (a terminal, say) instead of /dev/null;
// `standardError` one to write standard error to instead of the file Finish reads.
std::unique_ptr<RunningTamblo> StartProgram(const std::string& program,
                                            const std::vector<std::string>& args,
                                            const std::string& folder,
                                            const std::string& configHome,
                                            const std::vector<std::string>& env = {},
                                            int standardInput = -1, int standardError = -1);

// The messages of a --log file in order, each as its direction and command byte: "in:70",
// "out:72". Every line of a message must give the byte count it has, or "bad line" is put in.
std::vector<std::string> LoggedCommands(const std::string& logText);

// What a Get of a dump of `blocks` blocks logs: the header and each data message come in and are
// acknowledged, then the end comes in.
std::vector<std::string> GetCommands(size_t blocks);
