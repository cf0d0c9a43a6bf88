#include "app/tambloapp.h"

#include "app/about_dlg.h"
#include "app/audio_send_question.h"
#include "app/command_ids.h"
#include "app/document_file_dialog.h"
#include "app/gui_simulator.h"
#include "app/main_frame.h"
#include "app/midi_settings_dlg.h"
#include "app/modal_dialog.h"
#include "app/qt_user_interface.h"
#include "app/single_doc_template.h"
#include "app/tamblo_doc.h"
#include "app/tamblo_view.h"
#include "app/transfer_scope.h"
#include "files/file_summary.h"
#include "platform/clock/clock.h"
#include "platform/profile/profile.h"
#include "session/transfer_commands.h"
#include "session/transfer_outcome.h"
#include "settings/device_selection.h"

CTambloApp theApp;

CTambloApp::CTambloApp() = default;
CTambloApp::~CTambloApp() = default;

bool CTambloApp::InitInstance(const CommandLineInfo& cmdInfo) {
  // The front end gives the profile before start-up; without one there is nothing to keep the
  // device choice and the recent files in.
  Profile* profile = m_profile;
  if (!profile)
    return false;
  m_recentFiles.ReadList(*profile);
  m_docTemplate = std::make_unique<SingleDocTemplate>(*this);
  if (!m_docTemplate->OpenDocumentFile(cmdInfo.fileName))
    return false;
  EnumerateMidiDevices(m_simulator ? &m_simulator->Services() : m_midiServices, m_profile);
  return true;
}

int CTambloApp::ExitInstance() {
  if (m_docTemplate) {
    if (Profile* profile = m_profile)
      m_recentFiles.WriteList(*profile);
    m_docTemplate.reset();
  }
  return 0;
}

bool CTambloApp::OnCmdMsg(int id) {
  // A command that arrives while a transfer runs (it could come only from an event processed
  // while the transfer waits) is refused rather than started inside the transfer.
  if (m_transferRunning)
    return true;
  static const MessageMapEntry<CTambloApp> kMessageMap[] = {
      {ID_APP_ABOUT, &CTambloApp::OnAppAbout},
      {ID_TRANSFER_GET, &CTambloApp::OnTransferGet},
      {ID_TRANSFER_SEND, &CTambloApp::OnTransferSend},
      {ID_TRANSFER_MIDI, &CTambloApp::OnTransferMidi},
      {ID_FILE_NEW, &CTambloApp::OnFileNew},
      {ID_FILE_OPEN, &CTambloApp::OnFileOpen},
      // The standard commands behind the program's own.
      {ID_APP_EXIT, &CTambloApp::OnAppExit},
  };
  return DispatchCommand(*this, kMessageMap, id);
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

void CTambloApp::RunTransfer(int16_t direction) {
  // A Cancel belongs to the transfer it was pressed in.
  m_cancel.Clear();
  {
    TransferScope scope(*this);
    if (m_simulator)
      m_simulator->BeforeTransfer();
    TransferContext context = MakeTransferContext();
    // A Send asks about an audio file that would not play as it sounds.
    AudioSendQuestion audioQuestion(Ui());
    context.preparer = &audioQuestion;
    if (direction == kDirectionSend)
      RunSendCommand(m_transfer, context);
    else
      RunGetCommand(m_transfer, context, m_simulator ? &m_simulator->Session().Sampler() : nullptr);
    if (m_simulator)
      m_simulator->AfterTransfer(direction, m_transfer.LastResult());
  }
  m_cancel.Clear();
  ShowTransferOutcome();
  if (m_quitAfterTransfer) {
    m_quitAfterTransfer = false;
    if (CMainFrame* frame = MainFrame())
      frame->close();
  }
}

TransferContext CTambloApp::MakeTransferContext() {
  TransferContext context(Ui(), DefaultSteadyClock(), m_cancel);
  context.midi = m_simulator ? &m_simulator->Services() : m_midiServices;
  context.midiInDev = g_nMidiInDev;
  context.midiOutDev = g_nMidiOutDev;
  return context;
}

void CTambloApp::ShowTransferOutcome() {
  CMainFrame* frame = MainFrame();
  if (!frame)
    return;
  TransferOutcome outcome = m_transfer.LastOutcome();
  // The status bar names the file, not the whole path the dialog gave.
  const auto fileName = [](const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  };
  outcome.path = fileName(outcome.path);
  outcome.keptPartial = fileName(outcome.keptPartial);
  const std::string text = OutcomeText(outcome);
  if (text.empty())
    return;  // nothing was transferred (a file dialog was cancelled): the view stays as it was
  frame->SetStatusText(text);
  if (outcome.result != DUMP_OK || outcome.cancelled) {
    frame->View()->ShowProblem(text);
    return;
  }
  // An audio file sent as the voice made of it is not read here as a dump or WAV file: the view
  // then says what the transfer did rather than why the reader refused the file.
  FileSummary summary;
  std::string error;
  if (ReadFileSummary(m_transfer.LastFilePath(), summary, error))
    frame->View()->ShowFile(summary);
  else
    frame->View()->ShowProblem(text);
}

void CTambloApp::SendFile(const std::string& path) {
  auto* qtUi = dynamic_cast<QtUserInterface*>(&Ui());
  if (qtUi)
    qtUi->AnswerNextOpenDialog(path);
  RunTransfer(kDirectionSend);
  if (qtUi)
    qtUi->AnswerNextOpenDialog(std::nullopt);
}

void CTambloApp::OnTransferMidi() {
  CMidiSettingsDlg dlg(MainWindow());
  if (RunModal(dlg) == QDialog::Accepted)
    ApplyMidiSettings(m_profile, dlg.m_strMidiIn, dlg.m_strMidiOut);
}

void CTambloApp::OnFileNew() {
  if (m_docTemplate)
    m_docTemplate->OpenDocumentFile(std::nullopt);
}

void CTambloApp::OnFileOpen() {
  std::string path;
  if (m_docTemplate && PromptDocumentFileName(MainWindow(), FileDialogKind::kOpen, path))
    m_docTemplate->OpenDocumentFile(path);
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
