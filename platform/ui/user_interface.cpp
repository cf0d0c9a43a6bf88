/*
 * Keeps one pointer to the front end's interface and routes the program's free message functions
 * through it. While none is installed, text goes to stderr instead.
 */
#include "platform/ui/user_interface.h"

#include <cstdio>

namespace {

// Has nobody to ask: a file dialog counts as cancelled, a question as no, and a transfer gets no
// progress window.
class FallbackUserInterface : public UserInterface {
 public:
  void Show(const UserMessage& message) override {
    std::fprintf(stderr, "%s\n", message.text.c_str());
    if (!message.note.empty())
      std::fprintf(stderr, "tamblo: %s\n", message.note.c_str());
  }
  void ShowNote(const std::string& note) override {
    std::fprintf(stderr, "tamblo: %s\n", note.c_str());
  }
  bool ChooseFile(FileDialogKind, std::string&) override { return false; }
  bool AskYesNo(const std::string&) override { return false; }
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override { return nullptr; }
};

FallbackUserInterface g_fallbackUi;
// Not owned: whoever installs an interface must keep it alive until another, or null, takes its
// place.
UserInterface* g_installedUi = nullptr;

}  // namespace

void InstallUserInterface(UserInterface* ui) {
  g_installedUi = ui;
}

// Null while none is installed, unlike CurrentUserInterface, which then gives the fallback.
UserInterface* InstalledUserInterface() {
  return g_installedUi;
}

UserInterface& CurrentUserInterface() {
  return g_installedUi ? *g_installedUi : g_fallbackUi;
}

int ShowMessage(const std::string& text) {
  CurrentUserInterface().ShowMessage(text);
  return 0;
}

int ShowMessage(const std::string& text, const std::string& note) {
  CurrentUserInterface().ShowMessageAndNote(text, note);
  return 0;
}

int ShowMessage(const UserMessage& message) {
  CurrentUserInterface().Show(message);
  return 0;
}

int ShowNote(const std::string& note) {
  CurrentUserInterface().ShowNote(note);
  return 0;
}
