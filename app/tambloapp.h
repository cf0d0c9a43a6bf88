// The application object: its start-up (profile, document template, command line, MIDI devices),
// the handlers of the program's commands, connected to the main window's actions, and the
// transfer it runs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/library_window.h"
#include "app/main_frame.h"
#include "app/qt_user_interface.h"
#include "app/recent_file_list.h"
#include "platform/clock/cancel_request.h"
#include "session/gui_archive.h"
#include "session/gui_playback.h"
#include "session/gui_transfer.h"
#include "transfer/dump_transfer.h"

class SingleDocTemplate;
class GuiSimulator;
class MidiServices;
class Profile;
class QTimer;
class QWidget;

// The command line as the GUI understands it: nothing, or a file to open as the document.
struct CommandLineInfo {
  std::optional<std::string> fileName;
};

class CTambloApp : public FrameOwner, public LibraryWindowOwner {
 public:
  CTambloApp();
  ~CTambloApp();

  // What the application works with, given by the front end before start-up and not owned: the
  // user interface (a Qt one of its own until then), the profile and the system's MIDI services
  // (none: every transfer fails to open its devices).
  void SetUserInterface(UserInterface* ui) { m_ui = ui; }
  void SetProfile(Profile* profile) { m_profile = profile; }
  void SetMidiServices(MidiServices* services) { m_midiServices = services; }
  // The playback engine that Play uses (the system's, or a test's); none: Play says there is
  // no audio output.
  void SetPlayback(std::unique_ptr<PlaybackEngine> engine);
  UserInterface& Ui() override { return m_ui ? *m_ui : m_ownUi; }
  Profile* StoredProfile() const { return m_profile; }
  MidiServices* GivenMidiServices() const { return m_midiServices; }
  // The running transfer's cancel request: the progress window's Cancel, Esc, closing the window.
  CancelRequest& Cancel() override { return m_cancel; }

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

  void OnAppAbout();
  void OnTransferSend();
  void OnTransferGet();
  void OnTransferMidi();
  // "Receive Into Library...": the archive into a folder chosen then, until Cancel.
  void OnTransferArchive();
  void OnTransferAudio();
  void OnViewPlay();
  void OnViewStop();
  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();

  void SendFile(const std::string& path) override;
  // View > Library... (Ctrl+L): the Library window, made the first time, over the catalogue given
  // by SetLibraryPath (the user's default one until then).
  void OnViewLibrary();
  void SetLibraryPath(std::string path) {
    m_archive.SetLibraryPath(path);
    m_libraryPath = std::move(path);
  }
  LibraryWindow* Library() const { return m_library.get(); }
  // The Library window's Open shows the file as File > Open does; its Send sends it as a drop does.
  void OpenLibraryFile(const std::string& path) override;
  void SendLibraryFile(const std::string& path) override;
  // Its Play/Stop: through the same playback as View > Play, so one stops the other.
  void PlayOrStopLibraryFile(const std::string& path) override;
  void QuitAfterTransfer() override { m_quitAfterTransfer = true; }
  const CDumpTransfer& Transfer() const { return m_transfer.Transfer(); }

  // Runs Send and Get on the simulated sampler instead of the system's MIDI devices; not owned.
  void SetSimulator(GuiSimulator* simulator) { m_simulator = simulator; }
  GuiSimulator* Simulator() const { return m_simulator; }

  CMainFrame* MainFrame() const;
  QWidget* MainWindow() const;
  SingleDocTemplate* DocTemplate() const { return m_docTemplate.get(); }
  bool IsTransferRunning() const override { return m_transferRunning; }
  bool IsPlaying() const override { return m_playback && m_playback->Playing(); }
  GuiPlayback* Playback() { return m_playback.get(); }
  // What the playback timer does, once each tick while something plays; for the tests too.
  void OnPlaybackTick();
  const RecentFileList& RecentFiles() const { return m_recentFiles; }

 private:
  // Connects the main window's actions to the handlers below; the window handles its View menu.
  void ConnectCommands(CMainFrame& frame);
  void RunTransfer(TransferDirection direction);
  // The view and the status bar say what the transfer that has just ended did; nothing changes
  // when nothing was transferred.
  void ShowTransferOutcome(std::optional<TransferView> shown);
  // A file opened as the document: the view shows it as after a transfer, the status bar names
  // it, and the next Send's open dialog starts with it chosen.
  void ShowOpenedFile(const std::string& path);

  // Starts the playback timer once something plays, and shows that it does.
  void PlaybackStarted(bool started);

  // Runs one transfer shown through `ui` (the application's, or one standing in front of it).
  void RunTransferThrough(TransferDirection direction, UserInterface& ui);

  UserInterface* m_ui = nullptr;
  QtUserInterface m_ownUi;
  Profile* m_profile = nullptr;
  MidiServices* m_midiServices = nullptr;
  CancelRequest m_cancel;
  // The Send and Get, and the file opened last that the next Send offers.
  GuiTransfer m_transfer;
  GuiArchive m_archive;
  std::string m_libraryPath;
  std::unique_ptr<LibraryWindow> m_library;
  std::unique_ptr<SingleDocTemplate> m_docTemplate;
  RecentFileList m_recentFiles{4};
  GuiSimulator* m_simulator = nullptr;
  std::unique_ptr<GuiPlayback> m_playback;
  QTimer* m_playbackTimer = nullptr;
  bool m_transferRunning = false;
  bool m_quitAfterTransfer = false;
  std::string m_startupError;
  std::string m_runMidiIn;
  std::string m_runMidiOut;
};

extern CTambloApp theApp;
