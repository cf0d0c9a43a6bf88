#include "cli/command_session.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "files/path_checks.h"
#include "platform/files/system_file.h"
#include "platform/midi/midi_services.h"
#include "platform/system/system_services.h"
#include "session/midi_log.h"
#include "session/transfer_commands.h"
#include "settings/device_choice.h"
#include "settings/device_notes.h"
#include "settings/device_rules.h"
#include "settings/device_selection.h"
#include "sim/simulator_session.h"
#ifdef _WIN32
#include "platform/midi/winmm_backend.h"
#endif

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
  // The devices log their closing as they go.
  m_services.reset();
  if (!m_logStream)
    return kExitOk;
  int error = m_log ? m_log->Error() : 0;
  m_log.reset();
  errno = 0;
  if (std::fclose(m_logStream) != 0 && error == 0)
    error = errno != 0 ? errno : EIO;
  m_logStream = nullptr;
  if (error == 0)
    return kExitOk;
  PrintCliError(LogCutShortText(m_options.log, error));
  return kExitFailed;
}

int CommandSession::Begin(Use use) {
  MidiStackOptions stackOptions;
  stackOptions.simulator = m_options.simulator;
  stackOptions.simulatorOptions.paced = m_options.simPaced;
  // The command line says only what kind of dump arrived: a long voice is not kept in memory.
  stackOptions.simulatorOptions.keepsReceivedBlocks = false;
  SystemServices* system = nullptr;
  // Looked at before anything is opened, and the profile's module (Qt) opened at once otherwise,
  // so that a failure to open it is said where it always was.
  const bool profile = use == Use::kTransfer || MidiSystemMayBeThere() || UserProfileMayBeThere();
  if (!m_options.simulator) {
    std::string error;
    system = GetSystemServices(error, profile ? ProfileModule::kNow : ProfileModule::kWhenAsked);
    if (!system) {
      PrintCliError(error);
      return kExitFailed;
    }
    stackOptions.systemBackend = system->CreateMidiBackend();
#ifdef _WIN32
    // WinMM's devices, with WinMM's own texts for its error codes.
    stackOptions.services = [](MidiBackend& backend) {
      return std::make_unique<WinmmTextMidiServices>(backend, SystemWinmmApi());
    };
#endif
  }
  if (!m_options.log.empty()) {
    // Before any device opens: the log is written like every other output, an existing file (or
    // link, never followed) replaced only with --force.
    const std::string& log = m_options.log;
    int error = 0;
    if (NamesAFolder(log)) {
      error = EISDIR;
    } else if (const std::string special = SpecialFileKindAt(log); !special.empty()) {
      PrintCliError(SpecialFileRefusalText(log, special));
      return kExitFailed;
    } else if (PathExists(log)) {
      if (!m_ui.AskYesNo("\"" + log + "\" already exists. Replace it?"))
        return kExitFailed;
      error = RemoveFile(log);
    }
    if (error == 0)
      m_logStream = CreateLogFile(log, error);
    if (!m_logStream) {
      PrintCliError("cannot write the log " + log + ": " + std::strerror(error));
      return kExitFailed;
    }
    m_log = std::make_unique<MidiLogFile>(m_logStream);
    stackOptions.layer = [this](MidiBackend& backend) {
      return std::make_unique<LoggingMidiBackend>(backend, *m_log);
    };
  }
  m_services = MidiStack::Build(std::move(stackOptions));
  if (!m_services) {
    PrintCliError("this build has no MIDI backend; use --simulator.");
    return kExitFailed;
  }
  // The stored choice names the system's devices, not the simulator's: a simulated run neither
  // reads nor changes it.
  if (m_options.simulator)
    m_profile = std::make_unique<MemoryProfile>();
  else if (profile)
    m_profile = system->CreateUserProfile();

  m_ui.SetNoteMaker([](const UserMessage& message) { return NoteFor(message); });
  std::vector<std::string> notes;
  ChooseMidiDevicesAtStartup(m_services.get(), m_profile.get(), &notes);
  // Said once, before anything is asked of the devices: a profile that could not be read, and
  // each stored entry that is not used as it stands.
  if (const std::string problem = m_profile ? m_profile->Problem() : ""; !problem.empty())
    PrintCliError(problem + "; nothing stored in it is used");
  for (const std::string& note : notes)
    PrintCliError(note);
  return ChooseDevices();
}

TransferContext CommandSession::Context() {
  TransferContext context = ProgramTransferContext(m_ui, m_cancel, m_services.get());
  context.commandLine = true;
  return context;
}

std::string CommandSession::NoteFor(const UserMessage& message) {
  if (message.kind == MessageKind::kMidiError)
    return DeviceErrorNote(message.midiCode, kCommandLineDeviceWords);
  return "";
}

int CommandSession::ChooseDevices() {
  std::string error;
  if (!ChooseDevicesForRun(m_options.in, m_options.out, error)) {
    PrintCliError(error);
    return kExitUsage;
  }
  return kExitOk;
}
