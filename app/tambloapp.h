// The application object: its start-up (profile, document template, command line, MIDI devices),
// the handlers of the program's commands, connected to the main window's actions, and the
// transfer it runs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/main_frame.h"
#include "app/recent_file_list.h"
#include "transfer/dump_transfer.h"

class SingleDocTemplate;
class GuiSimulator;
class QWidget;

// The command line as the GUI understands it: nothing, or a file to open as the document.
struct CommandLineInfo {
  std::optional<std::string> fileName;
};

class CTambloApp : public FrameOwner {
 public:
  CTambloApp();
  ~CTambloApp();

  // Start-up. False when the application must end at once (no profile is installed, or the main
  // window or the document named on the command line could not be made); the MIDI devices are
  // then not listed.
  bool InitInstance(const CommandLineInfo& cmdInfo);
  // Keeps the recent files in the profile and removes the windows. Returns the exit status.
  int ExitInstance();

  void OnAppAbout();
  void OnTransferSend();
  void OnTransferGet();
  void OnTransferMidi();
  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();

  void SendFile(const std::string& path) override;
  void QuitAfterTransfer() override { m_quitAfterTransfer = true; }
  const CDumpTransfer& Transfer() const { return m_transfer; }

  // Runs Send and Get on the simulated sampler instead of the system's MIDI devices; not owned.
  void SetSimulator(GuiSimulator* simulator) { m_simulator = simulator; }
  GuiSimulator* Simulator() const { return m_simulator; }

  CMainFrame* MainFrame() const;
  QWidget* MainWindow() const;
  SingleDocTemplate* DocTemplate() const { return m_docTemplate.get(); }
  bool IsTransferRunning() const override { return m_transferRunning; }
  const RecentFileList& RecentFiles() const { return m_recentFiles; }

 private:
  // Connects the main window's actions to the handlers below; the window handles its View menu.
  void ConnectCommands(CMainFrame& frame);
  void RunTransfer(int16_t direction);
  // The view and the status bar say what the transfer that has just ended did.
  void ShowTransferOutcome();

  CDumpTransfer m_transfer;
  std::unique_ptr<SingleDocTemplate> m_docTemplate;
  RecentFileList m_recentFiles{4};
  GuiSimulator* m_simulator = nullptr;
  bool m_transferRunning = false;
  bool m_quitAfterTransfer = false;
};

extern CTambloApp theApp;
