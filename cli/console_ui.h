// The command line's user interface: messages on stderr, file dialogs answered by the paths given
// on the command line, and a one-line progress bar when stderr is a terminal.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/ui/user_interface.h"

struct ConsoleOptions {
  std::string openPath;       // the answer to the open form of the file dialog; empty: cancelled
  std::string savePath;       // the answer to the save form; empty: cancelled
  bool waitForEnter = false;  // each message waits for Enter (an interactive run without --yes)
  bool force = false;         // yes/no questions about replacing a file are answered yes
  int cancelledFd = -1;       // readable once the run is cancelled: the wait for Enter ends
  // How long a Get waits for the sampler after its prompt before the console says it is waiting.
  uint64_t waitingNoticeMs = 3000;
  // False for a run that says for itself what it waits for (the archive).
  bool waitingNotice = true;
};

// Said once when a Get has waited waitingNoticeMs for the sampler after its prompt.
inline constexpr const char* kWaitingForSamplerText = "waiting for the sampler... (Ctrl+C to stop)";

class ConsoleUserInterface : public UserInterface {
 public:
  // Waits for Enter only when asked to and standard input is a terminal; draws the progress bar
  // only when `err` is a terminal.
  explicit ConsoleUserInterface(ConsoleOptions options, FILE* err = stderr, FILE* in = stdin);
  ~ConsoleUserInterface() override;
  ConsoleUserInterface(const ConsoleUserInterface&) = delete;
  ConsoleUserInterface& operator=(const ConsoleUserInterface&) = delete;

  // The note follows the text as "tamblo: NOTE", before the wait for Enter. After a prompt to set
  // the sampler, Enter says it is ready.
  void Show(const UserMessage& message) override;
  // "tamblo: NOTE" on its own line; never waits for Enter.
  void ShowNote(const std::string& note) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool AskYesNo(const std::string& question) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override;

  // How many messages have been shown, for callers that add a summary of their own.
  int MessageCount() const { return m_messageCount; }
  // The transfer's cancel request: Ctrl+D at a prompt to set the sampler makes it, and once it is
  // made a Get's prompt starts no waiting notice. None until set; it outlives the interface.
  void SetCancelRequest(CancelRequest* cancel) { m_cancel = cancel; }
  // The clock the progress bar measures the rate on; the program's steady clock until set.
  void SetClock(Clock* clock) { m_clock = clock; }
  // Gives the note that follows a message shown without one ("" for none): the command line
  // knows more than the core about some messages, such as which devices there are.
  void SetNoteMaker(std::function<std::string(const UserMessage& message)> noteMaker) {
    m_noteMaker = std::move(noteMaker);
  }
  // A question was answered no for want of --force: what was asked was not done, although the
  // transfer ends as if the user had cancelled a dialog.
  bool Refused() const { return m_refused; }
  // The input ended (Ctrl+D) at the prompt to set the sampler: the transfer has been asked to
  // stop, as by Cancel, before anything more was opened.
  bool EndedAtPrompt() const { return m_endedAtPrompt; }
  // A prompt to set the sampler has been shown: the transfer was under way, and a failure from
  // then on is one of the transfer's.
  bool SamplerPromptShown() const { return m_samplerPromptShown; }

 private:
  // Until standard input has something to read (true) or the run is cancelled (false).
  bool WaitForInput();
  // After a Get's prompt: a thread that says kWaitingForSamplerText once, unless the next thing
  // the program shows comes first. Every other call stops it, before it prints anything itself.
  void StartWaitingNotice();
  void StopWaitingNotice();

  bool Cancelled() const;
  // Ends the progress bar's line, if it is the last thing printed, before anything else is.
  void EndProgressLine();

  ConsoleOptions m_options;
  CancelRequest* m_cancel = nullptr;
  Clock* m_clock;
  FILE* m_err;
  FILE* m_in;
  bool m_interactive;
  bool m_errIsTerminal;
  int m_messageCount = 0;
  bool m_refused = false;
  bool m_endedAtPrompt = false;
  bool m_samplerPromptShown = false;
  bool m_progressLineOpen = false;  // the progress bar was drawn last, with no newline after it
  std::function<std::string(const UserMessage&)> m_noteMaker;
  std::mutex m_noticeMutex;
  std::condition_variable m_noticeCv;
  bool m_noticeStopped = false;
  std::thread m_noticeThread;
};
