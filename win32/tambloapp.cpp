#include "win32/tambloapp.h"

#include "library/library_location.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/ui/user_interface.h"
#include "session/gui_simulator.h"
#include "session/library_play.h"
#include "session/opened_file.h"
#include "session/preset_file_choice.h"
#include "session/program_run.h"
#include "session/transfer_commands.h"
#include "session/view_content.h"
#include "settings/device_selection.h"
#include "win32/about_dlg.h"
#include "win32/audio_output_dlg.h"
#include "win32/audio_send_box.h"
#include "win32/document_file_dialog.h"
#include "win32/dump_progress_dlg.h"
#include "win32/midi_settings_dlg.h"
#include "win32/resource.h"

CTambloApp theApp;

namespace {

// How often the MIDI waits let the windows repaint and the progress window take its Cancel.
constexpr unsigned kRepaintIntervalMs = 30;
// How often the playhead and the status bar follow what plays.
constexpr UINT kPlaybackTickMs = 40;

// While a transfer runs inside its command: the main window takes no input, and the waits keep
// the windows alive.
class TransferScope {
 public:
  TransferScope(bool& running, CMainFrame* frame) : m_running(running), m_frame(frame) {
    m_running = true;
    if (m_frame)
      m_frame->EnableInput(false);
    DefaultSteadyClock().SetIdleHook(
        [] {
          MSG msg;
          while (PumpMessage(msg, false)) {
          }
        },
        kRepaintIntervalMs);
  }
  ~TransferScope() {
    DefaultSteadyClock().SetIdleHook({}, 0);
    if (m_frame && m_frame->Window())
      m_frame->EnableInput(true);
    m_running = false;
  }
  TransferScope(const TransferScope&) = delete;
  TransferScope& operator=(const TransferScope&) = delete;

 private:
  bool& m_running;
  CMainFrame* m_frame;
};

}  // namespace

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
  m_frame.emplace(*this);
  if (!m_frame->LoadFrame(showCommand)) {
    m_frame.reset();
    return false;
  }
  if (fileName)
    ShowFile(*fileName);
  m_startupError.clear();
  if (!ChooseStartupDevices(Services(), m_profile, m_runMidiIn, m_runMidiOut, nullptr,
                            m_startupError)) {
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
  // The main window has gone: the Library window goes with it.
  m_library.reset();
  return static_cast<int>(msg.wParam);
}

void CTambloApp::OnCommand(UINT id) {
  switch (id) {
    case ID_APP_ABOUT:
      OnAppAbout();
      break;
    case ID_TRANSFER_GET:
      OnTransferGet();
      break;
    case ID_TRANSFER_SEND:
      OnTransferSend();
      break;
    case ID_TRANSFER_MIDI:
      OnTransferMidi();
      break;
    case ID_TRANSFER_ARCHIVE:
      OnTransferArchive();
      break;
    case ID_TRANSFER_AUDIO:
      OnTransferAudio();
      break;
    case ID_VIEW_PLAY:
      OnViewPlay();
      break;
    case ID_VIEW_STOP:
      OnViewStop();
      break;
    case ID_FILE_NEW:
      OnFileNew();
      break;
    case ID_FILE_OPEN:
      OnFileOpen();
      break;
    case ID_FILE_SAVE:
      SaveDocumentAs(m_frame ? m_frame->Window() : nullptr, *m_ui);
      break;
    case ID_VIEW_LIBRARY:
      OnViewLibrary();
      break;
    default:
      // The other standard keys (undo, cut, copy, paste, the panes) do nothing here.
      break;
  }
}

void CTambloApp::OnAppAbout() {
  CAboutDlg aboutDlg;
  aboutDlg.DoModal(m_frame ? m_frame->Window() : nullptr);
}

void CTambloApp::RunTransfer(TransferDirection direction) {
  RunTransferThrough(direction, *m_ui);
}

MidiServices* CTambloApp::Services() const {
  return m_simulator ? &m_simulator->Services() : m_midiServices;
}

void CTambloApp::RunTransferThrough(TransferDirection direction, UserInterface& ui) {
  // Nothing plays during a transfer: the sampler's acknowledgements have the machine to
  // themselves.
  OnViewStop();
  // A Cancel belongs to the transfer it was pressed in.
  m_cancel.Clear();
  std::optional<TransferView> shown;
  {
    TransferScope scope(m_transferRunning, MainFrame());
    Win32AudioSendBox audioBox(m_frame ? m_frame->Window() : nullptr, m_playback.get(), m_profile,
                               &ui);
    shown = m_transfer.Run(direction, ui, m_cancel, m_midiServices, audioBox, m_simulator);
  }
  m_cancel.Clear();
  ShowTransferOutcome(std::move(shown));
  if (m_quitAfterTransfer) {
    m_quitAfterTransfer = false;
    if (m_frame && m_frame->Window())
      DestroyWindow(m_frame->Window());
  }
}

void CTambloApp::OnTransferArchive() {
  // Nothing plays while dumps arrive, as during any transfer.
  OnViewStop();
  m_cancel.Clear();
  std::optional<TransferView> shown;
  {
    TransferScope scope(m_transferRunning, MainFrame());
    CMainFrame* frame = m_frame ? &*m_frame : nullptr;
    shown = m_archive.Run(*m_ui, m_cancel, m_midiServices, m_simulator,
                          [frame](const std::string& line) {
                            if (frame && frame->Window())
                              frame->SetStatusText(line);
                          });
  }
  m_cancel.Clear();
  ShowTransferOutcome(std::move(shown));
  if (m_quitAfterTransfer) {
    m_quitAfterTransfer = false;
    if (m_frame && m_frame->Window())
      DestroyWindow(m_frame->Window());
  }
}

void CTambloApp::ShowTransferOutcome(std::optional<TransferView> shown) {
  // Nothing was transferred (a file dialog was cancelled): the view stays as it was.
  if (!m_frame || !m_frame->Window() || !shown)
    return;
  m_frame->SetStatusText(shown->statusText);
  m_frame->View().Show(std::move(shown->view));
}

void CTambloApp::SendFile(const std::string& path) {
  PresetFileChoice dropped(*m_ui, path);
  RunTransferThrough(kDirectionSend, dropped);
}

void CTambloApp::OnTransferMidi() {
  CMidiSettingsDlg dlg;
  if (dlg.DoModal(m_frame ? m_frame->Window() : nullptr) == IDOK)
    ApplyMidiSettings(m_profile, dlg.m_strMidiIn, dlg.m_strMidiOut);
}

void CTambloApp::SetPlayback(std::unique_ptr<PlaybackEngine> engine) {
  if (m_playback)
    m_playback->Stop();
  m_playback = std::make_unique<GuiPlayback>(std::move(engine));
}

void CTambloApp::OnTransferAudio() {
  if (!m_playback)
    SetPlayback(nullptr);
  const AudioOutputChoices choices = m_playback->Choices(m_profile);
  CAudioOutputDlg dlg(choices);
  if (dlg.DoModal(m_frame ? m_frame->Window() : nullptr) == IDOK &&
      !m_playback->Choose(m_profile, choices, dlg.Chosen()))
    m_ui->ShowMessage("The choice could not be stored in the profile.");
}

void CTambloApp::OnViewPlay() {
  if (!m_frame || !m_frame->Window() || m_transferRunning)
    return;
  if (!m_playback)
    SetPlayback(nullptr);
  if (!m_playback->Play(m_frame->View().Content().playPath, m_profile, *m_ui))
    return;
  SetTimer(m_frame->Window(), IDT_PLAYBACK, kPlaybackTickMs, nullptr);
  OnPlaybackTick();
}

void CTambloApp::OnViewStop() {
  if (!m_playback || !m_playback->Playing())
    return;
  m_playback->Stop();
  OnPlaybackTick();
}

void CTambloApp::OnPlaybackTick() {
  if (!m_playback || !m_frame || !m_frame->Window())
    return;
  const PlaybackView shown = m_playback->Tick(*m_ui);
  if (!shown.playing)
    KillTimer(m_frame->Window(), IDT_PLAYBACK);
  if (!shown.statusText.empty())
    m_frame->SetStatusText(shown.statusText);
  m_frame->View().ShowPlaying(shown.playing);
  // Each window draws the playhead of what it started.
  m_frame->View().SetPlayhead(m_playback->Origin() == PlaybackOrigin::kView ? shown.playhead
                                                                            : -1.0);
  if (m_library)
    m_library->FollowPlayback(*m_playback, shown);
}

void CTambloApp::OnFileNew() {
  m_transfer.OfferToNextSend("");
  if (m_frame)
    m_frame->View().Show(EmptyViewContent());
}

void CTambloApp::OnViewLibrary() {
  if (!m_library)
    m_library = std::make_unique<LibraryWindow>(*this, DefaultLibraryPath());
  m_library->Show();
}

void CTambloApp::OpenLibraryFile(const std::string& path) {
  ShowFile(path);
  if (m_frame && m_frame->Window())
    SetForegroundWindow(m_frame->Window());
}

void CTambloApp::SendLibraryFile(const std::string& path) {
  if (!m_transferRunning)
    SendFile(path);
}

void CTambloApp::PlayOrStopLibraryFile(const std::string& path) {
  if (!m_frame || !m_frame->Window() || m_transferRunning)
    return;
  if (!m_playback)
    SetPlayback(nullptr);
  if (LibraryPlayOrStop(*m_playback, path, m_profile, *m_ui))
    SetTimer(m_frame->Window(), IDT_PLAYBACK, kPlaybackTickMs, nullptr);
  OnPlaybackTick();
}

void CTambloApp::OnFileOpen() {
  std::string path;
  if (m_ui->ChooseFile(FileDialogKind::kOpen, path))
    ShowFile(path);
}

void CTambloApp::ShowFile(const std::string& path) {
  m_transfer.OfferToNextSend(path);
  if (!m_frame)
    return;
  TransferView shown = ReadOpenedFile(path);
  m_frame->SetStatusText(shown.statusText);
  m_frame->View().Show(std::move(shown.view));
}
