#include "win32/tambloapp.h"

#include "library/library_location.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/ui/user_interface.h"
#include "session/gui_document.h"
#include "session/program_run.h"
#include "session/transfer_thread.h"
#include "win32/about_dlg.h"
#include "win32/audio_output_dlg.h"
#include "win32/audio_send_box.h"
#include "win32/document_file_dialog.h"
#include "win32/dump_progress_dlg.h"
#include "win32/midi_settings_dlg.h"
#include "win32/resource.h"
#include "win32/win32_gui_poster.h"

CTambloApp theApp;

namespace {

// How often the playhead and the status bar follow what plays.
constexpr UINT kPlaybackTickMs = 40;

}  // namespace

// While a transfer runs on the transfer thread: the main window takes no input.
class TransferScope {
 public:
  TransferScope(bool& running, CMainFrame* frame) : m_running(running), m_frame(frame) {
    m_running = true;
    if (m_frame)
      m_frame->EnableInput(false);
  }
  ~TransferScope() {
    m_running = false;
    if (m_frame && m_frame->Window())
      m_frame->EnableInput(true);
  }
  TransferScope(const TransferScope&) = delete;
  TransferScope& operator=(const TransferScope&) = delete;

 private:
  bool& m_running;
  CMainFrame* m_frame;
};

CTambloApp::CTambloApp() = default;

CTambloApp::~CTambloApp() {
  m_transferThread.reset();
}

bool PumpMessage(MSG& msg, bool wait) {
  if (wait) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
      return false;
  } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  } else if (msg.message == WM_QUIT) {
    // Seen inside a transfer: put back for the main loop.
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  const HWND progress = CurrentProgressDialog();
  if (progress && IsDialogMessageW(progress, &msg))
    return true;
  CMainFrame* frame = theApp.MainFrame();
  // The main window's keys in the main window only: the Library window's search field keeps its
  // own Ctrl+C and Ctrl+V.
  if (frame && frame->Window() && !theApp.IsTransferRunning() &&
      (msg.hwnd == frame->Window() || IsChild(frame->Window(), msg.hwnd)) &&
      TranslateAcceleratorW(frame->Window(), frame->Accelerators(), &msg))
    return true;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

bool CTambloApp::InitInstance(const std::optional<std::string>& fileName, int showCommand) {
  m_showCommand = showCommand;
  if (!m_core.OpenStartDocument(fileName))
    return false;
  m_startupError.clear();
  if (!ChooseStartupDevices(m_core.TransferServices(), m_core.StoredProfile(), m_runMidiIn,
                            m_runMidiOut, nullptr, m_startupError)) {
    // A device given for the run names none: the window goes before the reason is shown, and
    // the quit it posts with it must not end that message's box at once.
    DestroyWindow(m_frame->Window());
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    m_frame.reset();
    return false;
  }
  return true;
}

int CTambloApp::Run() {
  MSG msg{};
  while (PumpMessage(msg, true)) {
  }
  // A transfer still running (the loop ended otherwise than by the main window) is stopped.
  if (m_transferThread && m_transferThread->Running()) {
    m_transferThread->Stop();
    m_transferScope.reset();
  }
  // The main window has gone: the Library window goes with it.
  m_library.reset();
  return static_cast<int>(msg.wParam);
}

void CTambloApp::OnCommand(UINT id) {
  switch (id) {
    case ID_APP_ABOUT:
      m_core.OnAppAbout();
      break;
    case ID_TRANSFER_GET:
      m_core.OnTransferGet();
      break;
    case ID_TRANSFER_SEND:
      m_core.OnTransferSend();
      break;
    case ID_TRANSFER_MIDI:
      m_core.OnTransferMidi();
      break;
    case ID_TRANSFER_ARCHIVE:
      m_core.OnTransferArchive();
      break;
    case ID_TRANSFER_AUDIO:
      m_core.OnTransferAudio();
      break;
    case ID_VIEW_PLAY:
      m_core.OnViewPlay();
      break;
    case ID_VIEW_STOP:
      m_core.OnViewStop();
      break;
    case ID_FILE_NEW:
      m_core.OnFileNew();
      break;
    case ID_FILE_OPEN:
      m_core.OnFileOpen();
      break;
    case ID_FILE_SAVE:
      m_core.OnFileSave();
      break;
    case ID_VIEW_LIBRARY:
      m_core.OnViewLibrary();
      break;
    default:
      // The other standard keys (undo, cut, copy, paste, the panes) do nothing here.
      break;
  }
}

void CTambloApp::ShowView(ViewContent content) {
  if (m_frame)
    m_frame->View().Show(std::move(content));
}

const ViewContent& CTambloApp::ShownView() {
  static const ViewContent empty = EmptyViewContent();
  return m_frame ? m_frame->View().Content() : empty;
}

void CTambloApp::SetStatusText(const std::string& text) {
  if (HasWindow())
    m_frame->SetStatusText(text);
}

bool CTambloApp::OpenDocument(const std::optional<std::string>& path) {
  // The document holds nothing: the file must open, and nothing of it is read. At start-up it is
  // tried before the main window is made, so that a file that cannot be opened ends the start
  // without a window.
  if (path && !OpenDocumentFile(*path, m_core.Ui()))
    return false;
  if (m_frame)
    return true;
  m_frame.emplace(*this);
  if (!m_frame->LoadFrame(m_showCommand)) {
    m_frame.reset();
    return false;
  }
  return true;
}

bool CTambloApp::ChooseDocument(std::string& path) {
  return m_core.Ui().ChooseFile(FileDialogKind::kOpen, path);
}

void CTambloApp::SaveDocument() {
  SaveDocumentAs(FrameWindow(), m_core.Ui());
}

void CTambloApp::ShowAbout() {
  CAboutDlg aboutDlg;
  aboutDlg.DoModal(FrameWindow());
}

bool CTambloApp::RunMidiDrivers(std::string& strMidiIn, std::string& strMidiOut) {
  CMidiSettingsDlg dlg;
  if (dlg.DoModal(FrameWindow()) != IDOK)
    return false;
  strMidiIn = dlg.m_strMidiIn;
  strMidiOut = dlg.m_strMidiOut;
  return true;
}

bool CTambloApp::RunAudioOutput(const AudioOutputChoices& choices, size_t& chosen) {
  CAudioOutputDlg dlg(choices);
  if (dlg.DoModal(FrameWindow()) != IDOK)
    return false;
  chosen = dlg.Chosen();
  return true;
}

void CTambloApp::RunTransfer(GuiTransferJob job) {
  if (!m_transferThread) {
    m_poster = std::make_unique<Win32GuiPoster>();
    m_transferThread = std::make_unique<TransferThread>(*m_poster);
  }
  m_transferScope = std::make_unique<TransferScope>(job.running, MainFrame());
  auto box = std::make_unique<Win32AudioSendBox>(FrameWindow(), m_core.PlaybackIfAny(),
                                                 m_core.StoredProfile(), &job.ui);
  StartTransferJob(
      *m_transferThread, std::move(job), std::move(box),
      [this](const std::string& text) {
        if (m_frame && m_frame->Window())
          m_frame->SetStatusText(text);
      },
      [this] { m_transferScope.reset(); });
}

void CTambloApp::StartPlaybackTimer() {
  if (HasWindow())
    SetTimer(FrameWindow(), IDT_PLAYBACK, kPlaybackTickMs, nullptr);
}

void CTambloApp::StopPlaybackTimer() {
  if (HasWindow())
    KillTimer(FrameWindow(), IDT_PLAYBACK);
}

void CTambloApp::ShowPlayback(const GuiPlayback& playback, const PlaybackView& shown,
                              double viewPlayhead) {
  if (!HasWindow())
    return;
  m_frame->View().ShowPlaying(shown.playing);
  m_frame->View().SetPlayhead(viewPlayhead);
  if (m_library)
    m_library->FollowPlayback(playback, shown);
}

void CTambloApp::ShowLibrary() {
  if (!m_library)
    m_library = std::make_unique<LibraryWindow>(*this, DefaultLibraryPath());
  m_library->Show();
}

void CTambloApp::RaiseMainWindow() {
  if (HasWindow())
    SetForegroundWindow(FrameWindow());
}

void CTambloApp::Close() {
  if (HasWindow())
    DestroyWindow(FrameWindow());
}
