#include "app/tambloapp.h"

#include <QAction>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/audio_output_dlg.h"
#include "app/audio_send_box.h"
#include "app/document_file_dialog.h"
#include "app/midi_settings_dlg.h"
#include "app/modal_dialog.h"
#include "app/single_doc_template.h"
#include "app/tamblo_doc.h"
#include "app/tamblo_view.h"
#include "app/transfer_scope.h"
#include "library/library_location.h"
#include "platform/profile/profile.h"
#include "session/gui_simulator.h"
#include "session/gui_transfer.h"
#include "session/library_play.h"
#include "session/opened_file.h"
#include "session/preset_file_choice.h"
#include "session/program_run.h"
#include "session/transfer_commands.h"
#include "session/view_content.h"
#include "settings/device_selection.h"

CTambloApp theApp;

namespace {
// How often the playhead and the status bar follow what plays.
constexpr int kPlaybackTickMs = 40;
}  // namespace

CTambloApp::CTambloApp() = default;
CTambloApp::~CTambloApp() = default;

void CTambloApp::SetPlayback(std::unique_ptr<PlaybackEngine> engine) {
  if (m_playback)
    m_playback->Stop();
  m_playback = std::make_unique<GuiPlayback>(std::move(engine));
}

bool CTambloApp::InitInstance(const CommandLineInfo& cmdInfo) {
  // The front end gives the profile before start-up; without one there is nothing to keep the
  // device choice and the recent files in.
  m_startupError.clear();
  Profile* profile = m_profile;
  if (!profile)
    return false;
  m_recentFiles.ReadList(*profile);
  m_docTemplate = std::make_unique<SingleDocTemplate>(*this, m_recentFiles);
  if (!m_docTemplate->OpenDocumentFile(cmdInfo.fileName))
    return false;
  ConnectCommands(*MainFrame());
  if (!ChooseStartupDevices(m_simulator ? &m_simulator->Services() : m_midiServices, m_profile,
                            m_runMidiIn, m_runMidiOut, nullptr, m_startupError))
    return false;
  if (cmdInfo.fileName)
    ShowOpenedFile(*cmdInfo.fileName);
  return true;
}

int CTambloApp::ExitInstance() {
  if (m_playback)
    m_playback->Stop();
  // The timer went with the main window.
  m_playbackTimer = nullptr;
  m_library.reset();
  if (m_docTemplate) {
    if (Profile* profile = m_profile)
      m_recentFiles.WriteList(*profile);
    m_docTemplate.reset();
  }
  return 0;
}

void CTambloApp::ConnectCommands(CMainFrame& frame) {
  const FrameActions& actions = frame.Actions();
  const auto on = [&frame](QAction* action, auto handler) {
    QObject::connect(action, &QAction::triggered, &frame, handler);
  };
  on(actions.appAbout, [this] { OnAppAbout(); });
  on(actions.transferGet, [this] { OnTransferGet(); });
  on(actions.transferSend, [this] { OnTransferSend(); });
  on(actions.transferArchive, [this] { OnTransferArchive(); });
  on(actions.transferMidi, [this] { OnTransferMidi(); });
  on(actions.transferAudio, [this] { OnTransferAudio(); });
  on(actions.viewPlay, [this] { OnViewPlay(); });
  on(actions.viewStop, [this] { OnViewStop(); });
  on(actions.viewLibrary, [this] { OnViewLibrary(); });
  on(actions.fileNew, [this] { OnFileNew(); });
  on(actions.fileOpen, [this] { OnFileOpen(); });
  // The standard commands behind the program's own.
  on(actions.fileSave, [this] {
    if (CTambloDoc* document = m_docTemplate->Document())
      document->OnFileSave(MainWindow());
  });
  on(actions.appExit, [this] { OnAppExit(); });
}

void CTambloApp::OnAppAbout() {
  CAboutDlg aboutDlg(MainWindow());
  RunModal(aboutDlg);
}

void CTambloApp::OnTransferSend() {
  RunTransfer(kDirectionSend);
}

void CTambloApp::OnTransferGet() {
  RunTransfer(kDirectionGet);
}

void CTambloApp::RunTransfer(TransferDirection direction) {
  RunTransferThrough(direction, Ui());
}

void CTambloApp::RunTransferThrough(TransferDirection direction, UserInterface& ui) {
  // Nothing plays during a transfer: the sampler's acknowledgements have the machine to
  // themselves.
  OnViewStop();
  // A Cancel belongs to the transfer it was pressed in.
  m_cancel.Clear();
  std::optional<TransferView> shown;
  {
    TransferScope scope(m_transferRunning, MainFrame(), m_cancel);
    QtAudioSendBox audioBox(MainWindow(), m_playback.get(), m_profile, &ui);
    shown = m_transfer.Run(direction, ui, m_cancel, m_midiServices, audioBox, m_simulator);
  }
  m_cancel.Clear();
  ShowTransferOutcome(std::move(shown));
  if (m_quitAfterTransfer) {
    m_quitAfterTransfer = false;
    if (CMainFrame* frame = MainFrame())
      frame->close();
  }
}

void CTambloApp::OnTransferArchive() {
  // Nothing plays while dumps arrive, as during any transfer.
  OnViewStop();
  m_cancel.Clear();
  std::optional<TransferView> shown;
  {
    TransferScope scope(m_transferRunning, MainFrame(), m_cancel);
    CMainFrame* frame = MainFrame();
    shown = m_archive.Run(Ui(), m_cancel, m_midiServices, m_simulator,
                          [frame](const std::string& line) {
                            if (frame)
                              frame->SetStatusText(line);
                          });
  }
  m_cancel.Clear();
  ShowTransferOutcome(std::move(shown));
  if (m_quitAfterTransfer) {
    m_quitAfterTransfer = false;
    if (CMainFrame* frame = MainFrame())
      frame->close();
  }
}

void CTambloApp::ShowTransferOutcome(std::optional<TransferView> shown) {
  CMainFrame* frame = MainFrame();
  // Nothing was transferred (a file dialog was cancelled): the view stays as it was.
  if (!frame || !shown)
    return;
  frame->SetStatusText(shown->statusText);
  frame->View()->Show(std::move(shown->view));
}

void CTambloApp::ShowOpenedFile(const std::string& path) {
  m_transfer.OfferToNextSend(path);
  CMainFrame* frame = MainFrame();
  if (!frame)
    return;
  TransferView shown = ReadOpenedFile(path);
  frame->SetStatusText(shown.statusText);
  frame->View()->Show(std::move(shown.view));
}

void CTambloApp::SendFile(const std::string& path) {
  PresetFileChoice dropped(Ui(), path);
  RunTransferThrough(kDirectionSend, dropped);
}

void CTambloApp::OnViewLibrary() {
  if (!m_library)
    m_library = std::make_unique<LibraryWindow>(
        *this, m_libraryPath.empty() ? DefaultLibraryPath() : m_libraryPath);
  m_library->show();
  m_library->raise();
  m_library->activateWindow();
}

void CTambloApp::OpenLibraryFile(const std::string& path) {
  if (m_docTemplate && m_docTemplate->OpenDocumentFile(path))
    ShowOpenedFile(path);
  if (QWidget* window = MainWindow()) {
    window->raise();
    window->activateWindow();
  }
}

void CTambloApp::SendLibraryFile(const std::string& path) {
  if (!IsTransferRunning())
    SendFile(path);
}

void CTambloApp::PlayOrStopLibraryFile(const std::string& path) {
  if (m_transferRunning)
    return;
  if (!m_playback)
    SetPlayback(nullptr);
  const bool started = LibraryPlayOrStop(*m_playback, path, m_profile, Ui());
  PlaybackStarted(started);
  if (!started)
    OnPlaybackTick();
}

void CTambloApp::OnTransferMidi() {
  CMidiSettingsDlg dlg(MainWindow());
  if (RunModal(dlg) == QDialog::Accepted)
    ApplyMidiSettings(m_profile, dlg.m_strMidiIn, dlg.m_strMidiOut);
}

void CTambloApp::OnTransferAudio() {
  if (!m_playback)
    SetPlayback(nullptr);
  CAudioOutputDlg dlg(m_playback->Choices(m_profile), MainWindow());
  if (RunModal(dlg) == QDialog::Accepted &&
      !m_playback->Choose(m_profile, m_playback->Choices(m_profile), dlg.Chosen()))
    Ui().ShowMessage("The choice could not be stored in the profile.");
}

void CTambloApp::OnViewPlay() {
  CMainFrame* frame = MainFrame();
  if (!frame || m_transferRunning)
    return;
  if (!m_playback)
    SetPlayback(nullptr);
  PlaybackStarted(m_playback->Play(frame->View()->Content().playPath, m_profile, Ui()));
}

void CTambloApp::PlaybackStarted(bool started) {
  CMainFrame* frame = MainFrame();
  if (!started || !frame)
    return;
  if (!m_playbackTimer) {
    m_playbackTimer = new QTimer(frame);
    m_playbackTimer->setInterval(kPlaybackTickMs);
    QObject::connect(m_playbackTimer, &QTimer::timeout, frame, [this] { OnPlaybackTick(); });
  }
  m_playbackTimer->start();
  OnPlaybackTick();
}

void CTambloApp::OnViewStop() {
  if (!m_playback || !m_playback->Playing())
    return;
  m_playback->Stop();
  OnPlaybackTick();
}

void CTambloApp::OnPlaybackTick() {
  CMainFrame* frame = MainFrame();
  if (!m_playback || !frame)
    return;
  const PlaybackView shown = m_playback->Tick(Ui());
  if (!shown.playing && m_playbackTimer)
    m_playbackTimer->stop();
  if (!shown.statusText.empty())
    frame->SetStatusText(shown.statusText);
  // Each window draws the playhead of what it started.
  frame->View()->SetPlayhead(m_playback->Origin() == PlaybackOrigin::kView ? shown.playhead : -1.0);
  if (m_library)
    m_library->FollowPlayback(*m_playback, shown);
  frame->UpdateActions();
}

void CTambloApp::OnFileNew() {
  if (m_docTemplate && m_docTemplate->OpenDocumentFile(std::nullopt))
    m_transfer.OfferToNextSend("");
}

void CTambloApp::OnFileOpen() {
  std::string path;
  if (m_docTemplate && PromptDocumentFileName(MainWindow(), FileDialogKind::kOpen, path) &&
      m_docTemplate->OpenDocumentFile(path))
    ShowOpenedFile(path);
}

void CTambloApp::OnAppExit() {
  if (CMainFrame* frame = MainFrame())
    frame->close();
}

CMainFrame* CTambloApp::MainFrame() const {
  return m_docTemplate ? m_docTemplate->Frame() : nullptr;
}

QWidget* CTambloApp::MainWindow() const {
  return MainFrame();
}
