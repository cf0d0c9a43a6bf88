// The application object of the Qt GUI: its start-up (profile, document template, command line,
// MIDI devices), the main window's actions connected to the application's commands (GuiApp), and
// the window interface through which GuiApp shows what they do.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/library_window.h"
#include "app/main_frame.h"
#include "app/qt_user_interface.h"
#include "app/recent_file_list.h"
#include "platform/clock/cancel_request.h"
#include "session/gui_app.h"
#include "transfer/dump_transfer.h"

class QtGuiPoster;
class SingleDocTemplate;
class TransferScope;
class TransferThread;
class GuiSimulator;
class MidiServices;
class Profile;
class QTimer;
class QWidget;

// The command line as the GUI understands it: nothing, or a file to open as the document.
struct CommandLineInfo {
  std::optional<std::string> fileName;
};

class CTambloApp : public FrameOwner, public LibraryWindowOwner, private GuiAppWindow {
 public:
  CTambloApp();
  ~CTambloApp();

  // What the application works with, given by the front end before start-up and not owned: the
  // user interface (a Qt one of its own until then), the profile and the system's MIDI services
  // (none: every transfer fails to open its devices).
  void SetUserInterface(UserInterface* ui) { m_core.SetUserInterface(ui ? ui : &m_ownUi); }
  void SetProfile(Profile* profile) { m_core.SetProfile(profile); }
  void SetMidiServices(MidiServices* services) { m_core.SetMidiServices(services); }
  // The playback engine that Play uses (the system's, or a test's); none: Play says there is
  // no audio output.
  void SetPlayback(std::unique_ptr<PlaybackEngine> engine) {
    m_core.SetPlayback(std::move(engine));
  }
  UserInterface& Ui() override { return m_core.Ui(); }
  Profile* StoredProfile() const { return m_core.StoredProfile(); }
  MidiServices* GivenMidiServices() const { return m_core.GivenMidiServices(); }
  // The running transfer's cancel request: the progress window's Cancel, Esc, closing the window.
  CancelRequest& Cancel() override { return m_core.Cancel(); }

  // Start-up. False when the application must end at once (no profile was given, or the main
  // window or the document named on the command line could not be made); the MIDI devices are
  // then not listed.
  bool InitInstance(const CommandLineInfo& cmdInfo);
  // The devices for the run (--in, --out), by index or by part of the name, taken at start-up
  // over the stored choice and never stored; empty: the stored choice.
  void SetDevicesForRun(std::string midiIn, std::string midiOut) {
    m_runMidiIn = std::move(midiIn);
    m_runMidiOut = std::move(midiOut);
  }
  // Why the last InitInstance failed when the command line was at fault (a device given names
  // none); empty otherwise.
  const std::string& StartupError() const { return m_startupError; }
  // Keeps the recent files in the profile and removes the windows. Returns the exit status.
  int ExitInstance();

  void OnAppAbout() { m_core.OnAppAbout(); }
  void OnTransferSend() { m_core.OnTransferSend(); }
  void OnTransferGet() { m_core.OnTransferGet(); }
  void OnTransferMidi() { m_core.OnTransferMidi(); }
  // "Receive Into Library...": the archive into a folder chosen then, until Cancel.
  void OnTransferArchive() { m_core.OnTransferArchive(); }
  void OnTransferAudio() { m_core.OnTransferAudio(); }
  void OnViewPlay() { m_core.OnViewPlay(); }
  void OnViewStop() { m_core.OnViewStop(); }
  void OnFileNew() { m_core.OnFileNew(); }
  void OnFileOpen() { m_core.OnFileOpen(); }
  void OnAppExit() { m_core.OnAppExit(); }

  void SendFile(const std::string& path) override { m_core.SendFile(path); }
  // View > Library... (Ctrl+L): the Library window, made the first time, over the catalogue given
  // by SetLibraryPath (the user's default one until then).
  void OnViewLibrary() { m_core.OnViewLibrary(); }
  void SetLibraryPath(std::string path) {
    m_core.SetLibraryPath(path);
    m_libraryPath = std::move(path);
  }
  LibraryWindow* Library() const { return m_library.get(); }
  // The Library window's Open shows the file as File > Open does; its Send sends it as a drop does.
  void OpenLibraryFile(const std::string& path) override { m_core.OpenLibraryFile(path); }
  void SendLibraryFile(const std::string& path) override { m_core.SendLibraryFile(path); }
  // Its Play/Stop: through the same playback as View > Play, so one stops the other.
  void PlayOrStopLibraryFile(const std::string& path) override {
    m_core.PlayOrStopLibraryFile(path);
  }
  void QuitAfterTransfer() override { m_core.QuitAfterTransfer(); }
  const CDumpTransfer& Transfer() const { return m_core.Transfer(); }

  // Runs Send and Get on the simulated sampler instead of the system's MIDI devices; not owned.
  void SetSimulator(GuiSimulator* simulator) { m_core.SetSimulator(simulator); }
  GuiSimulator* Simulator() const { return m_core.Simulator(); }

  CMainFrame* MainFrame() const;
  QWidget* MainWindow() const;
  SingleDocTemplate* DocTemplate() const { return m_docTemplate.get(); }
  bool IsTransferRunning() const override { return m_core.IsTransferRunning(); }
  bool IsPlaying() const override { return m_core.IsPlaying(); }
  GuiPlayback* Playback() { return m_core.PlaybackIfAny(); }
  // What the playback timer does, once each tick while something plays; for the tests too.
  void OnPlaybackTick() { m_core.OnPlaybackTick(); }
  const RecentFileList& RecentFiles() const { return m_recentFiles; }
  // Until the running transfer has ended and its outcome is shown (the event loop runs meanwhile);
  // for the tests and the benchmarks.
  void WaitForTransfer();

 private:
  // Connects the main window's actions to the application's commands; the window handles its
  // View menu.
  void ConnectCommands(CMainFrame& frame);

  // The window interface.
  bool HasWindow() const override { return MainFrame() != nullptr; }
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

  QtUserInterface m_ownUi;
  GuiApp m_core{*this};
  std::string m_libraryPath;
  std::unique_ptr<LibraryWindow> m_library;
  std::unique_ptr<SingleDocTemplate> m_docTemplate;
  RecentFileList m_recentFiles{4};
  QTimer* m_playbackTimer = nullptr;
  std::string m_startupError;
  std::string m_runMidiIn;
  std::string m_runMidiOut;
  // The thread transfers run on, and the main window's state while one runs; after m_core, so
  // that a transfer still running is stopped before the application goes.
  std::unique_ptr<QtGuiPoster> m_poster;
  std::unique_ptr<TransferThread> m_transferThread;
  std::unique_ptr<TransferScope> m_transferScope;
};

extern CTambloApp theApp;
