// The seam between the program and whatever shows things to the user: message boxes, the file
// dialog, a yes/no question and the progress window. Each front end installs its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/install_guard.h"

enum class FileDialogKind { kOpen, kSave };

// The three filters of the file dialog, in order.
struct FileDialogFilter {
  const char* name;
  const char* pattern;
};
inline constexpr FileDialogFilter kFileDialogFilters[] = {
    {"FZ Files", "*.fz*"}, {"Wave files", "*.wav"}, {"All files", "*.*"}};
// The open form has one more after them: any audio file can be made into a voice.
inline constexpr FileDialogFilter kAudioFilesFilter = {"Audio files",
                                                       "*.wav *.aif *.aiff *.flac *.ogg *.mp3"};

// A modeless progress window. Destroying the object removes the window.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void SetRange(uint16_t upper) = 0;  // range 0 .. upper
  virtual void Show() = 0;
  virtual void SetPos(int pos) = 0;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A modal message: the text unchanged, one OK. Returns once the user has dismissed it.
  virtual void ShowMessage(const std::string& text) = 0;
  // The same message, with a note that says what the text leaves out (which file, and why). A
  // console prints the note on a line of its own after the text; a message box shows the text
  // alone, as it always has.
  virtual void ShowMessageAndNote(const std::string& text, const std::string& note) {
    (void)note;
    ShowMessage(text);
  }
  // A line of the program's own that follows no text (a refusal, a notice that a different name
  // was used). A console prints it as "tamblo: NOTE"; a message box shows it like any message.
  virtual void ShowNote(const std::string& note) { ShowMessage(note); }
  // The common file dialog. True with the chosen full path in `path`; false when the user
  // cancelled, and then `path` is left as it was. A `path` given on entry is the file the dialog
  // starts with chosen (a GUI's file opened before a Send); empty: none.
  virtual bool ChooseFile(FileDialogKind kind, std::string& path) = 0;
  // A yes/no question; true for yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  // Null when no window can be made; the transfer then runs without one.
  virtual std::unique_ptr<ProgressWindow> CreateProgressWindow() = 0;
};

// The installed interface is not owned. With none installed, messages go to stderr, file dialogs
// are cancelled, questions are answered no and there is no progress window.
void InstallUserInterface(UserInterface* ui);
UserInterface* InstalledUserInterface();
UserInterface& CurrentUserInterface();

struct UserInterfaceSlot {
  using Value = UserInterface*;
  static Value Installed() { return InstalledUserInterface(); }
  static void Install(Value ui) { InstallUserInterface(ui); }
};
// Installs a user interface for the life of the object and puts back the one before.
using ScopedUserInterface = InstallGuard<UserInterfaceSlot>;

// Every message the user sees, error or prompt, goes through here. Always returns 0.
int ShowMessage(const std::string& text);
// A message and its note (see UserInterface::ShowMessageAndNote). Always returns 0.
int ShowMessage(const std::string& text, const std::string& note);
// A note on its own (see UserInterface::ShowNote). Always returns 0.
int ShowNote(const std::string& note);
