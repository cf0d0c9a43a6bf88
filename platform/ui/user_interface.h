// The seam between the program and whatever shows things to the user: message boxes, the file
// dialog, a yes/no question and the progress window. Every message says which one it is beside
// its text, so that a front end acts on a prompt by its kind, never by reading the text. Each
// front end makes its own and hands it to a transfer in the transfer's context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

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
  // The line under the bar, in place of what SetRange and SetPos put there (the archive's window
  // while it waits for the next dump); until the next SetRange or SetPos.
  virtual void SetLine(const std::string& line) { (void)line; }
};

// Which message the user is shown. The text alone is what the user sees; the kind is what a
// front end may act on (a console waits for the sampler after a prompt, the simulated panel
// starts its dump).
enum class MessageKind {
  kPlain,          // any other message of the program
  kGetPrompt,      // set the sampler to send its dump (a Get)
  kSendPrompt,     // set the sampler to take a dump (a Send)
  kMidiError,      // a MIDI service's error text; UserMessage::midiCode says which
  kFileProblem,    // a file could not be chosen, read or written
  kExchangeError,  // the sampler's side of the exchange went wrong (time-out, bad message)
};

struct UserMessage {
  UserMessage(MessageKind kind_, std::string text_, std::string note_ = {}, uint32_t midiCode_ = 0)
      : kind(kind_), text(std::move(text_)), note(std::move(note_)), midiCode(midiCode_) {}

  MessageKind kind = MessageKind::kPlain;
  std::string text;
  // What the text leaves out (which file, and why); empty for none. A console prints it on a line
  // of its own after the text; a message box shows it as its informative text, under the text.
  std::string note;
  // For kMidiError: the result code whose text this is.
  uint32_t midiCode = 0;
  // For kSendPrompt: the blocks the Send is about to take; 0 when not known.
  uint32_t blocks = 0;
  // For kSendPrompt: the wave blocks among them (a voice's samples); 0 when not known.
  uint32_t waveBlocks = 0;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A modal message: the text unchanged, one OK. Returns once the user has dismissed it.
  virtual void Show(const UserMessage& message) = 0;
  // A plain message, and one with a note.
  void ShowMessage(const std::string& text) { Show(UserMessage(MessageKind::kPlain, text)); }
  void ShowMessageAndNote(const std::string& text, const std::string& note) {
    Show(UserMessage(MessageKind::kPlain, text, note));
  }
  // A line of the program's own that follows no text (a refusal, a notice that a different name
  // was used). A console prints it as "tamblo: NOTE"; a message box shows it like any message.
  virtual void ShowNote(const std::string& note) { ShowMessage(note); }
  // The common file dialog. True with the chosen full path in `path`; false when the user
  // cancelled, and then `path` is left as it was. A `path` given on entry is the file the dialog
  // starts with chosen (a GUI's file opened before a Send); empty: none.
  virtual bool ChooseFile(FileDialogKind kind, std::string& path) = 0;
  // A folder dialog (the archive's folder): true with the chosen folder in `path`, which starts
  // as the folder to offer (empty: the dialog's own choice); false when cancelled. One that
  // cannot show one cancels.
  virtual bool ChooseFolder(std::string& path) {
    (void)path;
    return false;
  }
  // A yes/no question; true for yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  // Null when no window can be made; the transfer then runs without one.
  virtual std::unique_ptr<ProgressWindow> CreateProgressWindow() = 0;
};
