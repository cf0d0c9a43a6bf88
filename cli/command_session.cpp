#include "cli/command_session.h"

#include "platform/system/system_services.h"
#include "session/transfer_commands.h"
#include "settings/device_notes.h"

void PrintCliError(const std::string& text) {
  std::fprintf(stderr, "tamblo: %s\n", text.c_str());
  std::fflush(stderr);
}

CommandSession::CommandSession(const GlobalOptions& options, ConsoleOptions console,
                               CancelRequest* cancel)
    : m_options(options), m_cancel(cancel ? *cancel : m_ownCancel), m_ui(std::move(console)) {
  m_ui.SetCancelRequest(&m_cancel);
}

CommandSession::~CommandSession() {
  EndLog();
}

int CommandSession::EndLog() {
  if (!m_run)
    return kExitOk;
  // The devices log their closing as they go.
  const std::string cutShort = m_run->End();
  if (cutShort.empty())
    return kExitOk;
  PrintCliError(cutShort);
  return kExitFailed;
}

int CommandSession::Begin(Use use) {
  RunSetup setup;
  setup.face = RunFace::kCommandLine;
  setup.system = [](ProfileModule profile, std::string& error) {
    return GetSystemServices(error, profile);
  };
  // Looked at before anything is opened, and the profile's module (Qt) opened at once otherwise,
  // so that a failure to open it is said where it always was.
  setup.openProfile = use == Use::kTransfer || MidiSystemMayBeThere() || UserProfileMayBeThere();
  // An existing log (or link, never followed) is replaced only with --force.
  setup.mayReplace = [this](const std::string& question) { return m_ui.AskYesNo(question); };
  RunError error;
  m_run = ProgramRun::Make(m_options, setup, error);
  if (!m_run) {
    for (const std::string& note : error.notes)
      PrintCliError(note);
    if (!error.text.empty())
      PrintCliError(error.text);
    return error.usage ? kExitUsage : kExitFailed;
  }
  m_ui.SetNoteMaker([](const UserMessage& message) { return NoteFor(message); });
  // Said once, before anything is asked of the devices: a profile that could not be read, and
  // each stored entry that is not used as it stands.
  for (const std::string& note : m_run->Notes())
    PrintCliError(note);
  return kExitOk;
}

TransferContext CommandSession::Context() {
  TransferContext context =
      ProgramTransferContext(m_ui, m_cancel, m_run ? m_run->Services() : nullptr);
  context.commandLine = true;
  return context;
}

std::string CommandSession::NoteFor(const UserMessage& message) {
  if (message.kind == MessageKind::kMidiError)
    return DeviceErrorNote(message.midiCode, kCommandLineDeviceWords);
  return "";
}
