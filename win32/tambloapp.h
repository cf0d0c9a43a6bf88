// The application object of the Windows GUI: start-up (the device choice, the main window, a
// file named on the command line), the frame's commands handed to the application's (GuiApp),
// and the window interface through which GuiApp shows what they do.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clock/cancel_request.h"
#include "session/gui_app.h"
#include "transfer/dump_transfer.h"
#include "win32/library_window.h"
#include "win32/main_frame.h"

class GuiSimulator;
class MidiServices;
class Profile;
class TransferScope;
class TransferThread;
class UserInterface;
class Win32GuiPoster;

class CTambloApp : public FrameOwner, public LibraryWindowOwner, private GuiAppWindow {
 public:
  CTambloApp();
  ~CTambloApp();

  // False when the application must end at once (the main window could not be made, the
  // document named on the command line could not be opened, or a device given for the run names
  // none).
  bool InitInstance(const std::optional<std::string>& fileName, int showCommand);
  // The devices for the run (--in, --out), by index or by part of the name, taken at start-up
  // over the stored choice and never stored; empty: the stored choice.
  void SetDevicesForRun(std::string midiIn, std::string midiOut) {
    m_runMidiIn = std::move(midiIn);
    m_runMidiOut = std::move(midiOut);
  }
  // Why the last InitInstance failed when the command line was at fault (a device given names
  // none); empty otherwise.
  const std::string& StartupError() const { return m_startupError; }
  // The message loop, until the main window has gone. Returns the exit status.
  int Run();

  void OnCommand(UINT id) override;
  void SendFile(const std::string& path) override { m_core.SendFile(path); }
  bool IsTransferRunning() const override { return m_core.IsTransferRunning(); }
  bool IsPlaying() const override { return m_core.IsPlaying(); }
  void OnPlaybackTick() override { m_core.OnPlaybackTick(); }
  void QuitAfterTransfer() override { m_core.QuitAfterTransfer(); }
  UserInterface& Ui() override { return m_core.Ui(); }
  CancelRequest& Cancel() override { return m_core.Cancel(); }

  // What the application works with, given before InitInstance; none is owned. The user
  // interface must be given; a null profile keeps nothing, null services: no MIDI.
  void SetUserInterface(UserInterface* ui) { m_core.SetUserInterface(ui); }
  void SetProfile(Profile* profile) { m_core.SetProfile(profile); }
  void SetMidiServices(MidiServices* services) { m_core.SetMidiServices(services); }
  // The playback engine that Play uses (the system's, or a test's); none: Play says there is
  // no audio output.
  void SetPlayback(std::unique_ptr<PlaybackEngine> engine) {
    m_core.SetPlayback(std::move(engine));
  }

  // The Library window's Open shows the file as File > Open does; its Send sends it as a drop
  // does; its Play/Stop goes through the same playback as View > Play, so one stops the other.
  void OpenLibraryFile(const std::string& path) override { m_core.OpenLibraryFile(path); }
  void SendLibraryFile(const std::string& path) override { m_core.SendLibraryFile(path); }
  void PlayOrStopLibraryFile(const std::string& path) override {
    m_core.PlayOrStopLibraryFile(path);
  }
  LibraryWindow* Library() { return m_library.get(); }

  // Runs Send and Get on the simulated sampler instead of the system's MIDI devices; not owned.
  void SetSimulator(GuiSimulator* simulator) { m_core.SetSimulator(simulator); }
  CMainFrame* MainFrame() { return m_frame ? &*m_frame : nullptr; }

 private:
  HWND FrameWindow() const { return m_frame ? m_frame->Window() : nullptr; }

  // The window interface.
  bool HasWindow() const override { return FrameWindow() != nullptr; }
  void ShowView(ViewContent content) override;
  const ViewContent& ShownView() override;
  void SetStatusText(const std::string& text) override;
  bool OpenDocument(const std::optional<std::string>& path) override;
  bool ChooseDocument(std::string& path) override;
  void SaveDocument() override;
  void ShowAbout() override;
  bool RunMidiDrivers(std::string& strMidiIn, std::string& strMidiOut) override;
  bool RunAudioOutput(const AudioOutputChoices& choices, size_t& chosen) override;
  void RunTransfer(GuiTransferJob job) override;
  void StartPlaybackTimer() override;
  void StopPlaybackTimer() override;
  void ShowPlayback(const GuiPlayback& playback, const PlaybackView& shown,
                    double viewPlayhead) override;
  void ShowLibrary() override;
  void RaiseMainWindow() override;
  void Close() override;

  GuiApp m_core{*this};
  std::unique_ptr<LibraryWindow> m_library;
  std::optional<CMainFrame> m_frame;
  // The window's show command, for the main window made with the first document.
  int m_showCommand = SW_SHOWDEFAULT;
  std::string m_startupError;
  std::string m_runMidiIn;
  std::string m_runMidiOut;
  // The thread transfers run on, and the main window's state while one runs; after m_core, so
  // that a transfer still running is stopped before the application goes.
  std::unique_ptr<Win32GuiPoster> m_poster;
  std::unique_ptr<TransferThread> m_transferThread;
  std::unique_ptr<TransferScope> m_transferScope;
};

extern CTambloApp theApp;

// Takes one waiting message to its window, through the dialog keys of a progress window and the
// main window's accelerators. False once WM_QUIT has been taken.
bool PumpMessage(MSG& msg, bool wait);
