/*
 * Turns what the user does in a window into transfers, playback and views. Transfers go through
 * RunJob, which stops the sound, clears an old cancel request and hands the window a job;
 * TransferEnded then shows the outcome and closes the window if that was put off.
 * m_transferRunning ties these together: while it is set, neither another transfer nor playback is
 * started. Opening a file shows it and also offers it to the next Send.
 */
#include "session/gui_app.h"

#include "files/file_messages.h"
#include "files/file_naming.h"
#include "platform/ui/user_interface.h"
#include "session/audio_send_box.h"
#include "session/gui_simulator.h"
#include "session/library_play.h"
#include "session/midi_drivers_presenter.h"
#include "session/opened_file.h"

void GuiApp::SetPlayback(std::unique_ptr<PlaybackEngine> engine) {
  // Stopped before the assignment below destroys the old GuiPlayback.
  if (m_playback)
    m_playback->Stop();
  m_playback = std::make_unique<GuiPlayback>(std::move(engine));
}

GuiPlayback& GuiApp::Playback() {
  // Made at first use, with a null engine when none was set, so callers need no test. Code that
  // must not create one tests m_playback itself, as OnViewStop does.
  if (!m_playback)
    SetPlayback(nullptr);
  return *m_playback;
}

MidiServices* GuiApp::TransferServices() const {
  return m_simulator ? &m_simulator->Services() : m_midiServices;
}

bool GuiApp::OpenStartDocument(const std::optional<std::string>& path) {
  if (!m_window.OpenDocument(path))
    return false;
  if (path)
    ShowOpenedFile(*path);
  return true;
}

void GuiApp::RunTransferThrough(TransferDirection direction, std::optional<std::string> dropped) {
  // Tested here as well as in RunJob, so that no job is built and `dropped` is not moved away for
  // nothing.
  if (m_transferRunning)
    return;
  RunJob(
      m_transfer.ThreadJob(direction, m_cancel, m_midiServices, m_simulator, std::move(dropped)));
}

void GuiApp::OnTransferArchive() {
  // The job holds `this`, so the GuiApp must outlive it. It speaks through the `ui` of the
  // thread's side, not through m_ui.
  RunJob([this](TransferThreadSide& side) {
    return m_archive.Run(side.ui, m_cancel, m_midiServices, m_simulator, side.status);
  });
}

void GuiApp::RunJob(TransferThread::Job run) {
  if (m_transferRunning)
    return;
  // Nothing plays during a transfer: the sampler's acknowledgements have the machine to
  // themselves.
  OnViewStop();
  // A Cancel belongs to the transfer it was pressed in.
  m_cancel.Clear();
  // Set before the call, because a job can end within it, as StartTransferJob does when the thread
  // does not start. Set afterwards, the flag would stay true and refuse every later transfer.
  m_transferRunning = true;
  m_window.RunTransfer(GuiTransferJob{
      *m_ui, m_cancel, m_transferRunning, std::move(run),
      [this](std::optional<TransferView> shown) { TransferEnded(std::move(shown)); }});
}

void GuiApp::TransferEnded(std::optional<TransferView> shown) {
  // Cleared first, so that what follows already finds the transfer over; the close comes last,
  // after the outcome is shown.
  m_transferRunning = false;
  m_cancel.Clear();
  ShowTransferOutcome(std::move(shown));
  if (m_quitAfterTransfer) {
    m_quitAfterTransfer = false;
    if (m_window.HasWindow())
      m_window.Close();
  }
}

void GuiApp::ShowTransferOutcome(std::optional<TransferView> shown) {
  // Nothing was transferred (a file dialog was cancelled): the view stays as it was.
  if (!shown || !m_window.HasWindow())
    return;
  m_window.SetStatusText(shown->statusText);
  m_window.ShowView(std::move(shown->view));
}

void GuiApp::SendFile(const std::string& path) {
  RunTransferThrough(kDirectionSend, path);
}

void GuiApp::OnTransferMidi() {
  std::string strMidiIn, strMidiOut;
  if (m_window.RunMidiDrivers(strMidiIn, strMidiOut))
    MidiDriversPresenter::Apply(m_profile, strMidiIn, strMidiOut);
}

void GuiApp::OnTransferAudio() {
  GuiPlayback& playback = Playback();
  const AudioOutputChoices choices = playback.Choices(m_profile);
  // Starts as the present choice, and is stored only when the window returns true.
  size_t chosen = choices.chosen;
  if (m_window.RunAudioOutput(choices, chosen) && !playback.Choose(m_profile, choices, chosen))
    m_ui->ShowMessage("The choice could not be stored in the profile.");
}

void GuiApp::OnViewPlay() {
  if (!m_window.HasWindow() || m_transferRunning)
    return;
  PlaybackStarted(Playback().Play(m_window.ShownView().playPath, m_profile, *m_ui));
}

void GuiApp::PlaybackStarted(bool started) {
  if (!started || !m_window.HasWindow())
    return;
  // The first tick follows at once, so the status line and playhead do not wait for the timer.
  m_window.StartPlaybackTimer();
  OnPlaybackTick();
}

void GuiApp::OnViewStop() {
  if (!m_playback || !m_playback->Playing())
    return;
  // The tick after it lets the window catch up: it stops the timer once the engine no longer
  // plays.
  m_playback->Stop();
  OnPlaybackTick();
}

// Serves the timer, a start and a stop alike. The window gets -1 as its playhead when the sound
// was not started from its view.
void GuiApp::OnPlaybackTick() {
  if (!m_playback || !m_window.HasWindow())
    return;
  const PlaybackView shown = m_playback->Tick(*m_ui);
  if (!shown.playing)
    m_window.StopPlaybackTimer();
  if (!shown.statusText.empty())
    m_window.SetStatusText(shown.statusText);
  // Each window draws the playhead of what it started.
  m_window.ShowPlayback(*m_playback, shown,
                        m_playback->Origin() == PlaybackOrigin::kView ? shown.playhead : -1.0);
}

void GuiApp::OnFileNew() {
  // When this is refused, the view, the status line and the file offered to the next Send stay as
  // they were.
  if (!m_window.OpenDocument(std::nullopt))
    return;
  m_transfer.OfferToNextSend("");
  m_window.ShowView(EmptyViewContent());
  m_window.SetStatusText(kReadyText);
}

void GuiApp::OnFileOpen() {
  std::string path;
  if (m_window.ChooseDocument(path))
    OpenFile(path);
}

void GuiApp::OpenFile(const std::string& path) {
  if (m_window.OpenDocument(path)) {
    ShowOpenedFile(path);
    return;
  }
  // The document could not be opened (the user has been told why): the status line says so, and
  // nothing is offered to the next Send.
  if (!m_window.HasWindow())
    return;
  m_transfer.OfferToNextSend("");
  m_window.SetStatusText(kCantOpenFileText + path.substr(FileNameStart(path)));
}

void GuiApp::ShowOpenedFile(const std::string& path) {
  // Offered before the test for a window, so the next Send has the file even without one.
  m_transfer.OfferToNextSend(path);
  if (!m_window.HasWindow())
    return;
  TransferView shown = ReadOpenedFile(path);
  m_window.SetStatusText(shown.statusText);
  m_window.ShowView(std::move(shown.view));
}

void GuiApp::OpenLibraryFile(const std::string& path) {
  OpenFile(path);
  if (m_window.HasWindow())
    m_window.RaiseMainWindow();
}

void GuiApp::SendLibraryFile(const std::string& path) {
  if (!m_transferRunning)
    SendFile(path);
}

void GuiApp::PlayOrStopLibraryFile(const std::string& path) {
  if (!m_window.HasWindow() || m_transferRunning)
    return;
  // PlaybackStarted does nothing on false, so the tick below then brings the timer and status line
  // up to date, as after a stop.
  const bool started = LibraryPlayOrStop(Playback(), path, m_profile, *m_ui);
  PlaybackStarted(started);
  if (!started)
    OnPlaybackTick();
}

void StartTransferJob(TransferThread& thread, GuiTransferJob job, std::unique_ptr<AudioSendBox> box,
                      TransferThread::Status status, std::function<void()> released) {
  // Taken out of the job because both paths below need it. The callback gets copies of `released`
  // and `ended`, which leaves them usable here when Start returns false.
  auto ended = std::move(job.ended);
  const bool started =
      thread.Start(job.ui, std::move(box), job.cancel, std::move(job.run), std::move(status),
                   [released, ended](std::optional<TransferView> shown) {
                     // `released` runs before `ended` on both paths, since `ended` may close the
                     // window.
                     released();
                     ended(std::move(shown));
                   });
  if (!started) {
    // No thread will call back, so the job is ended here; nullopt leaves the view as it was.
    released();
    ended(std::nullopt);
  }
}
