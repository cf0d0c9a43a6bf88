// The user interface a transfer thread sees: every prompt, message, file dialog and question is
// shown by the GUI thread's user interface while the transfer thread sleeps until the answer
// comes; the progress window lives on the GUI thread too, and its updates are posted, never
// waited for, and run together when the GUI thread is behind. Closing the line (the program
// goes while a transfer runs) wakes a waiting transfer thread with "cancelled" answers, and
// whatever was posted and not yet run then does nothing.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/user_interface.h"
#include "session/audio_send_box.h"

class GuiPoster;

// What the transfer thread and the tasks it posted share: whether the GUI side has gone, and the
// answers' flags, which the line's lock guards.
class GuiThreadLine {
 public:
  // No more answers: every wait ends at once, and posted tasks do nothing.
  void Close();
  bool Closed();
  // On the GUI thread, once a question's answer is in place.
  void Answered(bool& done);
  // On the transfer thread: sleeps until `done` or the line is closed. True when answered.
  bool WaitFor(const bool& done);

 private:
  std::mutex m_mutex;
  std::condition_variable m_answered;
  bool m_closed = false;
};

class GuiThreadUserInterface : public UserInterface {
 public:
  // `shown` is the GUI's user interface, used on the GUI thread only; it outlives every task.
  GuiThreadUserInterface(GuiPoster& poster, UserInterface& shown,
                         std::shared_ptr<GuiThreadLine> line)
      : m_poster(poster), m_shown(shown), m_line(std::move(line)) {}

  void Show(const UserMessage& message) override;
  void ShowNote(const std::string& note) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool ChooseFolder(std::string& path) override;
  bool AskYesNo(const std::string& question) override;
  // Never null: when the GUI cannot make a window, the updates go nowhere.
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override;

 private:
  // A file or folder dialog drawn by `choose` on the GUI thread, starting at `path`; the choice
  // goes into `path`.
  bool ChoosePathOnGuiThread(std::string& path, std::function<bool(std::string& answer)> choose);

  GuiPoster& m_poster;
  UserInterface& m_shown;
  std::shared_ptr<GuiThreadLine> m_line;
};

// The audio question of a Send, drawn by the GUI's box on the GUI thread.
class GuiThreadAudioSendBox : public AudioSendBox {
 public:
  GuiThreadAudioSendBox(GuiPoster& poster, AudioSendBox& shown, std::shared_ptr<GuiThreadLine> line)
      : m_poster(poster), m_shown(shown), m_line(std::move(line)) {}
  AudioSendAnswer Ask(const AudioSendFacts& facts) override;

 private:
  GuiPoster& m_poster;
  AudioSendBox& m_shown;
  std::shared_ptr<GuiThreadLine> m_line;
};
