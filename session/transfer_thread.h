// The thread a GUI's transfer runs on, so that the GUI thread only shows: the sampler is answered
// at the wire's pace while a box is up (the quit question included). What the transfer asks of
// the user is shown by the GUI thread through a GuiPoster while the transfer thread waits for
// the answer; the cancel request stops it; what it did is handed to the GUI thread at the end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "session/view_content.h"

class AudioSendBox;
class CancelRequest;
class GuiPoster;
class GuiThreadLine;
class UserInterface;

// What a job on the transfer thread works with: the user interface and the audio box, each
// answered on the GUI thread, and the status bar's line while it runs.
struct TransferThreadSide {
  UserInterface& ui;
  AudioSendBox& box;
  // Posted, never waited for.
  std::function<void(const std::string&)> status;
};

class TransferThread {
 public:
  using Job = std::function<std::optional<TransferView>(TransferThreadSide& side)>;
  // On the GUI thread, once the job has returned and the thread has ended.
  using End = std::function<void(std::optional<TransferView> shown)>;
  using Status = std::function<void(const std::string& text)>;

  // `poster` outlives this object.
  explicit TransferThread(GuiPoster& poster);
  // Stops a transfer still running (Stop).
  ~TransferThread();
  TransferThread(const TransferThread&) = delete;
  TransferThread& operator=(const TransferThread&) = delete;

  // On the GUI thread: runs `job` on a thread of its own. `shown` (the GUI's user interface)
  // outlives the transfer; `box` draws the audio question and is kept until the end; `status`
  // sets the status bar's text; `end` runs once the job is done. False, and nothing is started,
  // while a transfer runs.
  bool Start(UserInterface& shown, std::unique_ptr<AudioSendBox> box, CancelRequest& cancel,
             Job job, Status status, End end);
  // From Start until `end` has run (GUI thread).
  bool Running() const { return m_thread.joinable(); }
  // The program goes while a transfer runs: the transfer is asked to stop, a question it waits
  // for is answered "cancelled", and this returns once its thread has ended. `end` is not run.
  void Stop();

 private:
  void Finish(std::optional<TransferView> shown);

  GuiPoster& m_poster;
  std::thread m_thread;
  // Of the running transfer; touched on the GUI thread only.
  std::shared_ptr<GuiThreadLine> m_line;
  std::unique_ptr<AudioSendBox> m_box;
  CancelRequest* m_cancel = nullptr;
  End m_end;
};
