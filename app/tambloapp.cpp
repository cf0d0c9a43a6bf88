/*
 * Joins the Qt windows to GuiApp in both directions: a triggered action calls a GuiApp command,
 * and GuiApp answers through the window interface implemented here. InitInstance has to run first,
 * since it makes the document template from which MainFrame gets the window. Transfers run on
 * their own thread while a TransferScope blocks the main window's input, and a timer drives the
 * display of playback. ExitInstance takes all this down in a fixed order, with the transfer and
 * playback stopped before the windows go.
 */
#include "app/tambloapp.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/audio_output_dlg.h"
#include "app/audio_send_box.h"
#include "app/document_file_dialog.h"
#include "app/midi_settings_dlg.h"
#include "app/modal_dialog.h"
#include "app/qt_gui_poster.h"
#include "app/single_doc_template.h"
#include "app/tamblo_doc.h"
#include "app/tamblo_view.h"
#include "app/transfer_scope.h"
#include "library/library_location.h"
#include "platform/profile/profile.h"
#include "session/gui_simulator.h"
#include "session/program_run.h"
#include "session/transfer_thread.h"

// Built during static initialisation, before main runs, so the constructor must not need a
// QApplication.
CTambloApp theApp;

namespace {
// How often the playhead and the status bar follow what plays.
constexpr int kPlaybackTickMs = 40;
}  // namespace

CTambloApp::CTambloApp() {
  m_core.SetUserInterface(&m_ownUi);
}

CTambloApp::~CTambloApp() {
  // The thread goes first, while the scope, the poster and the core still exist. Left to the
  // member order, the scope would be destroyed before it.
  m_transferThread.reset();
}

bool CTambloApp::InitInstance(const CommandLineInfo& cmdInfo) {
  // The front end gives the profile before start-up; without one there is nothing to keep the
  // device choice and the recent files in.
  m_startupError.clear();
  Profile* profile = m_core.StoredProfile();
  if (!profile)
    return false;
  m_recentFiles.ReadList(*profile);
  m_docTemplate = std::make_unique<SingleDocTemplate>(*this, m_recentFiles);
  if (!m_core.OpenStartDocument(cmdInfo.fileName))
    return false;
  // The frame is dereferenced, so this has to follow the opening of the start document.
  ConnectCommands(*MainFrame());
  // The window already exists here: a device that cannot be chosen still makes start-up fail, with
  // the reason in m_startupError.
  return ChooseStartupDevices(m_core.TransferServices(), profile, m_runMidiIn, m_runMidiOut,
                              nullptr, m_startupError);
}

int CTambloApp::ExitInstance() {
  // A transfer still running is stopped before the windows go.
  if (m_transferThread && m_transferThread->Running()) {
    m_transferThread->Stop();
    // The scope's destructor updates the actions of the frame it points to, so it has to run
    // before the template is reset below.
    m_transferScope.reset();
  }
  if (GuiPlayback* playback = m_core.PlaybackIfAny())
    playback->Stop();
  // The timer went with the main window.
  m_playbackTimer = nullptr;
  m_library.reset();
  if (m_docTemplate) {
    // A template exists only once ReadList has run, so a start-up that ended for lack of a profile
    // never writes back a list it had not read.
    if (Profile* profile = m_core.StoredProfile())
      m_recentFiles.WriteList(*profile);
    m_docTemplate.reset();
  }
  return 0;
}

void CTambloApp::ConnectCommands(CMainFrame& frame) {
  const FrameActions& actions = frame.Actions();
  const auto on = [&frame](QAction* action, auto handler) {
    // With the frame as context object, Qt drops these connections when the frame is destroyed.
    QObject::connect(action, &QAction::triggered, &frame, handler);
  };
  GuiApp& core = m_core;
  on(actions.appAbout, [&core] { core.OnAppAbout(); });
  on(actions.transferGet, [&core] { core.OnTransferGet(); });
  on(actions.transferSend, [&core] { core.OnTransferSend(); });
  on(actions.transferArchive, [&core] { core.OnTransferArchive(); });
  on(actions.transferMidi, [&core] { core.OnTransferMidi(); });
  on(actions.transferAudio, [&core] { core.OnTransferAudio(); });
  on(actions.viewPlay, [&core] { core.OnViewPlay(); });
  on(actions.viewStop, [&core] { core.OnViewStop(); });
  on(actions.viewLibrary, [&core] { core.OnViewLibrary(); });
  on(actions.fileNew, [&core] { core.OnFileNew(); });
  on(actions.fileOpen, [&core] { core.OnFileOpen(); });
  // The standard commands behind the program's own.
  on(actions.fileSave, [&core] { core.OnFileSave(); });
  on(actions.appExit, [&core] { core.OnAppExit(); });
}

void CTambloApp::ShowView(ViewContent content) {
  if (CMainFrame* frame = MainFrame())
    frame->View()->Show(std::move(content));
}

const ViewContent& CTambloApp::ShownView() {
  // Static because a reference is returned; it stands in while there is no main window.
  static const ViewContent empty = EmptyViewContent();
  CMainFrame* frame = MainFrame();
  return frame ? frame->View()->Content() : empty;
}

void CTambloApp::SetStatusText(const std::string& text) {
  if (CMainFrame* frame = MainFrame())
    frame->SetStatusText(text);
}

bool CTambloApp::OpenDocument(const std::optional<std::string>& path) {
  return m_docTemplate && m_docTemplate->OpenDocumentFile(path);
}

bool CTambloApp::ChooseDocument(std::string& path) {
  return m_docTemplate && PromptDocumentFileName(MainWindow(), FileDialogKind::kOpen, path);
}

void CTambloApp::SaveDocument() {
  if (CTambloDoc* document = m_docTemplate ? m_docTemplate->Document() : nullptr)
    document->OnFileSave(MainWindow());
}

void CTambloApp::ShowAbout() {
  CAboutDlg aboutDlg(MainWindow());
  RunModal(aboutDlg);
}

bool CTambloApp::RunMidiDrivers(std::string& strMidiIn, std::string& strMidiOut) {
  CMidiSettingsDlg dlg(MainWindow());
  // Both strings are left untouched unless the dialog is accepted.
  if (RunModal(dlg) != QDialog::Accepted)
    return false;
  strMidiIn = dlg.m_strMidiIn;
  strMidiOut = dlg.m_strMidiOut;
  return true;
}

bool CTambloApp::RunAudioOutput(const AudioOutputChoices& choices, size_t& chosen) {
  CAudioOutputDlg dlg(choices, MainWindow());
  if (RunModal(dlg) != QDialog::Accepted)
    return false;
  chosen = dlg.Chosen();
  return true;
}

void CTambloApp::RunTransfer(GuiTransferJob job) {
  // Made for the first transfer and kept for later ones. The poster comes first because the thread
  // is given a reference to it.
  if (!m_transferThread) {
    m_poster = std::make_unique<QtGuiPoster>();
    m_transferThread = std::make_unique<TransferThread>(*m_poster);
  }
  // The previous scope must be gone by now: the new one is built before an old one is destroyed,
  // and the old destructor would set the running flag back to false. The callback at the end of
  // the job empties it.
  m_transferScope = std::make_unique<TransferScope>(job.running, MainFrame(), job.cancel);
  // A QPointer becomes null when the frame is destroyed, so a status text that arrives later is
  // dropped.
  QPointer<CMainFrame> frame = MainFrame();
  auto box = std::make_unique<QtAudioSendBox>(MainWindow(), m_core.PlaybackIfAny(),
                                              m_core.StoredProfile(), &job.ui);
  StartTransferJob(
      *m_transferThread, std::move(job), std::move(box),
      [frame](const std::string& text) {
        if (frame)
          frame->SetStatusText(text);
      },
      [this] { m_transferScope.reset(); });
}

void CTambloApp::WaitForTransfer() {
  // Sleeps until events arrive instead of spinning, then looks at Running again; returns at once
  // if no transfer was ever started.
  while (m_transferThread && m_transferThread->Running())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void CTambloApp::StartPlaybackTimer() {
  CMainFrame* frame = MainFrame();
  if (!frame)
    return;
  if (!m_playbackTimer) {
    // The frame owns the timer and deletes it, which is why the pointer is only cleared at exit.
    // It is made once and then restarted; 40 ms gives 25 ticks a second.
    m_playbackTimer = new QTimer(frame);
    m_playbackTimer->setInterval(kPlaybackTickMs);
    QObject::connect(m_playbackTimer, &QTimer::timeout, frame, [this] { OnPlaybackTick(); });
  }
  m_playbackTimer->start();
}

void CTambloApp::StopPlaybackTimer() {
  if (m_playbackTimer)
    m_playbackTimer->stop();
}

void CTambloApp::ShowPlayback(const GuiPlayback& playback, const PlaybackView& shown,
                              double viewPlayhead) {
  CMainFrame* frame = MainFrame();
  if (!frame)
    return;
  frame->View()->SetPlayhead(viewPlayhead);
  if (m_library)
    m_library->FollowPlayback(playback, shown);
  frame->UpdateActions();
}

void CTambloApp::ShowLibrary() {
  // The path counts only when the window is made; later calls bring the same window forward.
  if (!m_library)
    m_library = std::make_unique<LibraryWindow>(
        *this, m_libraryPath.empty() ? DefaultLibraryPath() : m_libraryPath);
  m_library->show();
  m_library->raise();
  m_library->activateWindow();
}

void CTambloApp::RaiseMainWindow() {
  if (QWidget* window = MainWindow()) {
    window->raise();
    window->activateWindow();
  }
}

void CTambloApp::Close() {
  // QWidget::close sends a close event first, so the frame can still refuse.
  if (CMainFrame* frame = MainFrame())
    frame->close();
}

CMainFrame* CTambloApp::MainFrame() const {
  // Null before the template is made and again after ExitInstance, so callers check it.
  return m_docTemplate ? m_docTemplate->Frame() : nullptr;
}

QWidget* CTambloApp::MainWindow() const {
  return MainFrame();
}
