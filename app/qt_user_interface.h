// The GUI's side of the user-interface seam: the message box captioned "tamblo" with one OK, the
// file dialog with its three filters, the yes/no question and the "Dump Progress" window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/ui/user_interface.h"

class QtUserInterface : public UserInterface {
 public:
  // The boxes and dialogs are owned by `owner` (the main window), when there is one.
  void SetOwnerWindow(QWidget* owner) { m_owner = owner; }
  // The progress window's Cancel asks `cancel` (the running transfer's) to stop; its times are
  // read from `clock`. Until set: no cancel, the program's steady clock. Both outlive this.
  void SetCancelRequest(CancelRequest* cancel) { m_cancel = cancel; }
  void SetClock(Clock* clock) { m_clock = clock; }

  void Show(const UserMessage& message) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;
  bool ChooseFolder(std::string& path) override;
  bool AskYesNo(const std::string& question) override;
  std::unique_ptr<ProgressWindow> CreateProgressWindow() override;

 private:
  QPointer<QWidget> m_owner;
  CancelRequest* m_cancel = nullptr;
  Clock* m_clock = &DefaultSteadyClock();
};

// How wide a message box must be for its caption to show whole, given the caption's text size.
int MinimumBoxWidthForCaption(int captionTextWidth, int captionTextHeight);

// The file dialog's filter list, "FZ Files (*.fz*)" and the rest, in order; the open form ends
// with "Audio files".
QStringList FileDialogNameFilters(FileDialogKind kind);
