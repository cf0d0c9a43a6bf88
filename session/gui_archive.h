// A GUI's "Receive Into Library...": the folder chosen (the last one offered again), the archive
// run with one progress window whose Cancel stops it, each dump and each wait said in the status
// bar as it happens, the summary in a message at the end, and the last file received shown in
// the view. The same in every GUI; a front end runs it inside its own transfer scope and shows
// what it hands back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "session/view_content.h"

class CancelRequest;
class GuiSimulator;
class MidiServices;
class UserInterface;

class GuiArchive {
 public:
  // The status bar's line while the archive runs.
  using StatusLine = std::function<void(const std::string&)>;

  // The folder dialog offers the folder used last (at first, the current folder). Over
  // `simulator` when there is one (it sends the dump it holds, then a bank, a full dump and
  // an effect), else over `midi`, the system's. Nothing when the folder dialog was cancelled.
  std::optional<TransferView> Run(UserInterface& ui, CancelRequest& cancel, MidiServices* midi,
                                  GuiSimulator* simulator, const StatusLine& status);

  const std::string& LastFolder() const { return m_folder; }
  // The library the archive adds what it receives to (the user's default one until then); one
  // that cannot be written is said and nothing is received.
  void SetLibraryPath(std::string path) { m_libraryPath = std::move(path); }

 private:
  std::string m_folder;
  std::string m_libraryPath;
};
