// The application object of the Windows GUI: start-up (the device choice, the main window, a
// file named on the command line), the handlers of the program's commands and the transfer they
// run. What a command does and what the window then shows come from transfer/, session/ and
// settings/; this object only takes the commands and shows the results.
#pragma once

#include <optional>
#include <string>

#include "transfer/dump_transfer.h"
#include "win32/main_frame.h"

class GuiSimulator;

class CTambloApp : public FrameOwner {
 public:
  // False when the application must end at once (the main window could not be made).
  bool InitInstance(const std::optional<std::string>& fileName, int showCommand);
  // The message loop, until the main window has gone. Returns the exit status.
  int Run();

  void OnCommand(UINT id) override;
  void SendFile(const std::string& path) override;
  bool IsTransferRunning() const override { return m_transferRunning; }
  void QuitAfterTransfer() override { m_quitAfterTransfer = true; }

  void OnAppAbout();
  void OnTransferSend() { RunTransfer(kDirectionSend); }
  void OnTransferGet() { RunTransfer(kDirectionGet); }
  void OnTransferMidi();
  void OnFileNew();
  void OnFileOpen();

  // Runs Send and Get on the simulated sampler instead of the system's MIDI devices; not owned.
  void SetSimulator(GuiSimulator* simulator) { m_simulator = simulator; }
  CMainFrame* MainFrame() { return m_frame ? &*m_frame : nullptr; }

 private:
  void RunTransfer(int16_t direction);
  void ShowTransferOutcome();
  // The view shows what the file holds (a file opened as the document).
  void ShowFile(const std::string& path);

  CDumpTransfer m_transfer;
  std::optional<CMainFrame> m_frame;
  GuiSimulator* m_simulator = nullptr;
  bool m_transferRunning = false;
  bool m_quitAfterTransfer = false;
};

extern CTambloApp theApp;

// Takes one waiting message to its window, through the dialog keys of a progress window and the
// main window's accelerators. False once WM_QUIT has been taken.
bool PumpMessage(MSG& msg, bool wait);
