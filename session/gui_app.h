// The GUI application, the same in every GUI: its commands (Send, Get, Receive Into Library,
// MIDI Drivers, Audio Output, Play and Stop, New, Open, Save, About, Exit), the flag that says a
// transfer runs, quitting while one runs, the file opened and offered to the next Send, what the
// view and the status line say after each command, and the device dialog's choice. A GUI's
// application object keeps one, gives it its commands and draws what it is told through the small
// window interface below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock/cancel_request.h"
#include "session/gui_archive.h"
#include "session/gui_playback.h"
#include "session/gui_transfer.h"
#include "session/quit_question.h"
#include "session/transfer_thread.h"
#include "session/view_content.h"

class AudioSendBox;
class GuiSimulator;
class MidiServices;
class PlaybackEngine;
class Profile;
class UserInterface;

// One transfer as the application hands it to the GUI that runs it.
struct GuiTransferJob {
  // The GUI's own user interface, through which what the transfer asks is shown on the GUI's
  // thread, and the transfer's cancel request.
  UserInterface& ui;
  CancelRequest& cancel;
  // The application's flag that says a transfer runs: true from before this job is handed over;
  // the GUI's scope may clear it as it ends, before the main window takes commands again.
  bool& running;
  // The transfer itself, for the GUI's transfer thread (session/transfer_thread.h): it asks
  // through the thread's side of the user interface and the audio question, and says on the
  // status line what runs.
  TransferThread::Job run;
  // Called on the GUI's thread once the transfer has ended, with what `run` handed back: the
  // application then shows it.
  std::function<void(std::optional<TransferView>)> ended;
};

// How a GUI runs a job: on `thread`, its audio question drawn by `box`, what runs said through
// `status`. `released` runs on the GUI thread just before the job's own end (the GUI lets go of
// what it held for the transfer: its scope), and at once, with the end, when the thread would
// not start the job.
void StartTransferJob(TransferThread& thread, GuiTransferJob job, std::unique_ptr<AudioSendBox> box,
                      TransferThread::Status status, std::function<void()> released);

// What the application asks of a GUI's main window and dialogs.
class GuiAppWindow {
 public:
  // The main window is there (it is not before start-up nor once it has closed).
  virtual bool HasWindow() const = 0;
  virtual void ShowView(ViewContent content) = 0;
  virtual const ViewContent& ShownView() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  // A new document (no path), or the document `path` names, which must open and of which nothing
  // is read; the first makes and shows the main window. False, the user told why, when it could
  // not be made: the document shown stays (at start-up there is then no main window).
  virtual bool OpenDocument(const std::optional<std::string>& path) = 0;
  // The open form of the file dialog for a document. False when it was cancelled.
  virtual bool ChooseDocument(std::string& path) = 0;
  // Save: the document stored where the user chooses.
  virtual void SaveDocument() = 0;
  virtual void ShowAbout() = 0;
  // The "MIDI Drivers" dialog, drawn from MidiDriversPresenter. True after its OK, with the
  // chosen texts.
  virtual bool RunMidiDrivers(std::string& strMidiIn, std::string& strMidiOut) = 0;
  // The "Audio Output" dialog over `choices`. True after its OK, with the entry chosen.
  virtual bool RunAudioOutput(const AudioOutputChoices& choices, size_t& chosen) = 0;
  // Runs `job` while the main window takes no command, and calls its `ended` once the transfer
  // has ended (before this returns, or later when the GUI runs it elsewhere).
  virtual void RunTransfer(GuiTransferJob job) = 0;
  // The timer that calls GuiApp::OnPlaybackTick while something plays.
  virtual void StartPlaybackTimer() = 0;
  virtual void StopPlaybackTimer() = 0;
  // What a tick shows: `viewPlayhead` is the view's (negative: none); the Library window follows
  // `playback` as it likes.
  virtual void ShowPlayback(const GuiPlayback& playback, const PlaybackView& shown,
                            double viewPlayhead) = 0;
  // The Library window, made the first time, shown and raised.
  virtual void ShowLibrary() = 0;
  // The main window to the front (after the Library window's Open).
  virtual void RaiseMainWindow() = 0;
  // Closes the main window, which ends the application.
  virtual void Close() = 0;

 protected:
  ~GuiAppWindow() = default;
};

// The idle text of the status line, which a new document leaves.
inline constexpr const char* kReadyText = "Ready";

class GuiApp : public TransferRunner {
 public:
  explicit GuiApp(GuiAppWindow& window) : m_window(window) {}

  // What the application works with, given by the front end and not owned. Without a user
  // interface nothing can be asked (a front end gives one before start-up).
  void SetUserInterface(UserInterface* ui) { m_ui = ui; }
  void SetProfile(Profile* profile) { m_profile = profile; }
  void SetMidiServices(MidiServices* services) { m_midiServices = services; }
  void SetSimulator(GuiSimulator* simulator) { m_simulator = simulator; }
  // The playback engine that Play uses; none: Play says there is no audio output.
  void SetPlayback(std::unique_ptr<PlaybackEngine> engine);
  void SetLibraryPath(const std::string& path) { m_archive.SetLibraryPath(path); }

  UserInterface* GivenUi() const { return m_ui; }
  Profile* StoredProfile() const { return m_profile; }
  MidiServices* GivenMidiServices() const { return m_midiServices; }
  GuiSimulator* Simulator() const { return m_simulator; }
  // The services transfers run over: the simulated sampler's when there is one.
  MidiServices* TransferServices() const;
  // Made on first use when none was given.
  GuiPlayback& Playback();
  GuiPlayback* PlaybackIfAny() { return m_playback.get(); }
  const CDumpTransfer& Transfer() const { return m_transfer.Transfer(); }

  // Start-up's document: the one named on the command line (shown as opened), or a new one.
  // False when it could not be made, which ends start-up.
  bool OpenStartDocument(const std::optional<std::string>& path);

  // The commands.
  void OnTransferSend() { RunTransferThrough(kDirectionSend, std::nullopt); }
  void OnTransferGet() { RunTransferThrough(kDirectionGet, std::nullopt); }
  // Receive Into Library: the archive into a folder chosen then, until Cancel.
  void OnTransferArchive();
  void OnTransferMidi();
  void OnTransferAudio();
  void OnViewPlay();
  void OnViewStop();
  void OnViewLibrary() { m_window.ShowLibrary(); }
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave() { m_window.SaveDocument(); }
  void OnAppAbout() { m_window.ShowAbout(); }
  void OnAppExit() { m_window.Close(); }
  // Once each tick of the playback timer.
  void OnPlaybackTick();

  // A file dropped on the main window: sent as Send sends one, the open dialog skipped.
  void SendFile(const std::string& path);
  // The Library window's Open shows the file as Open does; its Send sends it as a drop does; its
  // Play/Stop goes through the same playback as View > Play, so one stops the other.
  void OpenLibraryFile(const std::string& path);
  void SendLibraryFile(const std::string& path);
  void PlayOrStopLibraryFile(const std::string& path);

  // Closing the main window while a transfer runs.
  bool IsTransferRunning() const override { return m_transferRunning; }
  void QuitAfterTransfer() override { m_quitAfterTransfer = true; }
  CancelRequest& Cancel() override { return m_cancel; }
  UserInterface& Ui() override { return *m_ui; }
  bool IsPlaying() const { return m_playback && m_playback->Playing(); }

 private:
  // One Send or Get; `dropped`: the file a drop chose, sent without the open dialog.
  void RunTransferThrough(TransferDirection direction, std::optional<std::string> dropped);
  // Hands `run` to the GUI as a transfer, unless one runs.
  void RunJob(TransferThread::Job run);
  // Once it has ended: what it came to is shown, and the window closes when a quit was asked for
  // meanwhile.
  void TransferEnded(std::optional<TransferView> shown);
  // Opens `path` as the document and shows it; a file that cannot be opened is said so.
  void OpenFile(const std::string& path);
  // The view shows what the file holds, the status line names it and the next Send offers it.
  void ShowOpenedFile(const std::string& path);
  void ShowTransferOutcome(std::optional<TransferView> shown);
  // Starts the playback timer once something plays, and shows it.
  void PlaybackStarted(bool started);

  GuiAppWindow& m_window;
  UserInterface* m_ui = nullptr;
  Profile* m_profile = nullptr;
  MidiServices* m_midiServices = nullptr;
  GuiSimulator* m_simulator = nullptr;
  CancelRequest m_cancel;
  // The Send and Get, and the file opened last that the next Send offers.
  GuiTransfer m_transfer;
  GuiArchive m_archive;
  std::unique_ptr<GuiPlayback> m_playback;
  bool m_transferRunning = false;
  bool m_quitAfterTransfer = false;
};
