// The application object: its start-up (profile, document template, command line, MIDI devices),
// the routing of the program's commands to their handlers, and the transfer it runs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/command_target.h"
#include "app/recent_file_list.h"
#include "transfer/dump_transfer.h"

class CMainFrame;
class CSingleDocTemplate;
class GuiSimulator;
class QWidget;

// The command line as the GUI understands it: nothing, or a file to open as the document.
struct CCommandLineInfo {
  std::optional<std::string> fileName;
};

class CTambloApp : public CCmdTarget {
 public:
  CTambloApp();
  ~CTambloApp() override;

  // Start-up. False when the application must end at once (the main window or the document
  // named on the command line could not be made); the MIDI devices are then not listed.
  bool InitInstance(const CCommandLineInfo& cmdInfo);
  // Keeps the recent files in the profile and removes the windows. Returns the exit status.
  int ExitInstance();

  bool OnCmdMsg(int id) override;

  void OnAppAbout();
  void OnTransferSend();
  void OnTransferGet();
  void OnTransferMidi();
  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();

  // Sends `path` as Send does, the open dialog skipped (a file dropped on the main window).
  void SendFile(const std::string& path);
  // The main window closes as soon as the running transfer has ended.
  void QuitAfterTransfer() { m_bQuitAfterTransfer = true; }
  const CDumpTransfer& Transfer() const { return m_transfer; }

  // Runs Send and Get on the simulated sampler instead of the system's MIDI devices; not owned.
  void SetSimulator(GuiSimulator* simulator) { m_pSimulator = simulator; }
  GuiSimulator* Simulator() const { return m_pSimulator; }

  CMainFrame* MainFrame() const;
  QWidget* MainWindow() const;
  CSingleDocTemplate* DocTemplate() const { return m_pDocTemplate.get(); }
  bool IsTransferRunning() const { return m_bTransferRunning; }
  void AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }
  const CRecentFileList& RecentFiles() const { return m_recentFiles; }

 private:
  friend class CTransferScope;
  void RunTransfer(int16_t direction);
  // The view and the status bar say what the transfer that has just ended did.
  void ShowTransferOutcome();

  CDumpTransfer m_transfer;
  std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
  CRecentFileList m_recentFiles{4};
  GuiSimulator* m_pSimulator = nullptr;
  bool m_bTransferRunning = false;
  bool m_bQuitAfterTransfer = false;
};

extern CTambloApp theApp;
