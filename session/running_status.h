// What the status bar says while a GUI's Send or Get runs, in place of the last outcome: once the
// transfer is under way (its prompt to the sampler's user is shown), "Receiving…" for a Get and
// the file's name for a Send. A transfer that ends before its prompt (a dialog cancelled, a file
// refused) leaves the status bar as it was.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/user_interface_in_front.h"
#include "transfer/dump_transfer.h"

inline constexpr const char* kReceivingStatusText = "Receiving\u2026";

// "Receiving…" for a Get; "Sending piano.fzv to the FZ-1" for a Send of `path`.
std::string RunningStatusText(TransferDirection direction, const std::string& path);

// Stands in front of a transfer's user interface: the file the open dialog (or a dropped file)
// answers is kept, and as the sampler's prompt is shown the status bar is told through `status`
// what runs.
class RunningStatusLine : public UserInterfaceInFront {
 public:
  RunningStatusLine(UserInterface& shown, TransferDirection direction,
                    std::function<void(const std::string&)> status)
      : UserInterfaceInFront(shown), m_direction(direction), m_status(std::move(status)) {}
  void Show(const UserMessage& message) override;
  bool ChooseFile(FileDialogKind kind, std::string& path) override;

 private:
  TransferDirection m_direction;
  std::function<void(const std::string&)> m_status;
  std::string m_sentPath;
};
