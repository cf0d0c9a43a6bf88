// The application object of the Windows GUI: start-up (the device choice, the main window, a
// file named on the command line), the handlers of the program's commands and the transfer they
// run. What a command does and what the window then shows come from transfer/, session/ and
// settings/; this object only takes the commands and shows the results.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clock/cancel_request.h"
#include "session/gui_archive.h"
#include "session/gui_playback.h"
#include "session/gui_transfer.h"
#include "transfer/dump_transfer.h"
#include "win32/library_window.h"
#include "win32/main_frame.h"

class GuiSimulator;
class MidiServices;
class Profile;
class UserInterface;

class CTambloApp : public FrameOwner, public LibraryWindowOwner {
 public:
  // False when the application must end at once (the main window could not be made, or a
  // device given for the run names none).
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
  void SendFile(const std::string& path) override;
  bool IsTransferRunning() const override { return m_transferRunning; }
  bool IsPlaying() const override { return m_playback && m_playback->Playing(); }
  void OnPlaybackTick() override;
  void QuitAfterTransfer() override { m_quitAfterTransfer = true; }
  UserInterface& Ui() override { return *m_ui; }
  CancelRequest& Cancel() override { return m_cancel; }

  // What the application works with, given before InitInstance; none is owned. The user
  // interface must be given; a null profile keeps nothing, null services: no MIDI.
  void SetUserInterface(UserInterface* ui) { m_ui = ui; }
  void SetProfile(Profile* profile) { m_profile = profile; }
  void SetMidiServices(MidiServices* services) { m_midiServices = services; }
  // The playback engine that Play uses (the system's, or a test's); none: Play says there is
  // no audio output.
  void SetPlayback(std::unique_ptr<PlaybackEngine> engine);

  void OnAppAbout();
  void OnTransferSend() { RunTransfer(kDirectionSend); }
  void OnTransferGet() { RunTransfer(kDirectionGet); }
  void OnTransferMidi();
  // "Receive Into Library...": the archive into a folder chosen then, until Cancel.
  void OnTransferArchive();
  void OnTransferAudio();
  void OnViewPlay();
  void OnViewStop();
  void OnFileNew();
  void OnFileOpen();
  // View > Library... (Ctrl+L): the Library window over the user's catalogue, made the first time.
  void OnViewLibrary();
  // Its Open shows the file as File > Open does; its Send sends it as a drop does.
  void OpenLibraryFile(const std::string& path) override;
  void SendLibraryFile(const std::string& path) override;
  // Its Play/Stop: through the same playback as View > Play, so one stops the other.
  void PlayOrStopLibraryFile(const std::string& path) override;
  LibraryWindow* Library() { return m_library.get(); }

  // Runs Send and Get on the simulated sampler instead of the system's MIDI devices; not owned.
  void SetSimulator(GuiSimulator* simulator) { m_simulator = simulator; }
  CMainFrame* MainFrame() { return m_frame ? &*m_frame : nullptr; }

 private:
  void RunTransfer(TransferDirection direction);
  // A transfer whose questions and messages go through `ui`.
  void RunTransferThrough(TransferDirection direction, UserInterface& ui);
  MidiServices* Services() const;
  // The view and the status bar say what the transfer that has just ended did; nothing changes
  // when nothing was transferred.
  void ShowTransferOutcome(std::optional<TransferView> shown);
  // The view shows what the file holds (a file opened as the document), the status bar names
  // it, and the next Send offers it.
  void ShowFile(const std::string& path);

  // The Send and Get, and the file opened last that the next Send offers.
  GuiTransfer m_transfer;
  GuiArchive m_archive;
  std::unique_ptr<LibraryWindow> m_library;
  std::optional<CMainFrame> m_frame;
  GuiSimulator* m_simulator = nullptr;
  std::unique_ptr<GuiPlayback> m_playback;
  UserInterface* m_ui = nullptr;
  Profile* m_profile = nullptr;
  MidiServices* m_midiServices = nullptr;
  CancelRequest m_cancel;
  bool m_transferRunning = false;
  bool m_quitAfterTransfer = false;
  std::string m_startupError;
  std::string m_runMidiIn;
  std::string m_runMidiOut;
};

extern CTambloApp theApp;

// Takes one waiting message to its window, through the dialog keys of a progress window and the
// main window's accelerators. False once WM_QUIT has been taken.
bool PumpMessage(MSG& msg, bool wait);
