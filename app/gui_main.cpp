// tamblo without a command: the GUI. Gives the application the Qt user interface, the profile and
// the MIDI services (the system's, or the simulated sampler's), starts it and runs its loop.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/app_art.h"
#include "app/main_frame.h"
#include "app/qt_user_interface.h"
#include "app/run_gui.h"
#include "app/tambloapp.h"
#include "platform/clock/clock.h"
#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"
#include "platform/qt/qsettings_profile.h"
#include "playback/system_playback.h"
#include "session/gui_simulator.h"
#include "session/midi_log.h"
#include "session/midi_stack.h"
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
#include "platform/midi/system_midi_backends.h"
#endif

namespace {

constexpr const char* kNoDisplayText =
    "tamblo: no display to show the GUI on (DISPLAY is not set); the commands need none: "
    "tamblo --help";
constexpr const char* kDisplayFailedText =
    "tamblo: the GUI cannot start: no display could be opened (see DISPLAY and QT_QPA_PLATFORM); "
    "the commands need none: tamblo --help";

// Qt ends the process with abort() when it finds no display. Nothing of the program has started
// then, so it ends here instead, with one line and status 1; Qt's own lines about its platform
// plugins would only repeat that.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", kDisplayFailedText);
    std::fflush(stderr);
    std::_Exit(kGuiExitFailed);
  }
  if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0)
    return;
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// True when Qt would look for an X or Wayland display and there is none to find.
bool NoDisplayToFind() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool onScreen = !platform || !*platform || std::strncmp(platform, "xcb", 3) == 0 ||
                        std::strncmp(platform, "wayland", 7) == 0;
  auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
  };
  return onScreen && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
}

}  // namespace

int RunGui(int argc, char** argv, const GuiOptions& options, const std::string& documentFile) {
  // A test may already have made the application object.
  std::unique_ptr<QApplication> qtApp;
  if (!QApplication::instance()) {
    if (NoDisplayToFind()) {
      std::fprintf(stderr, "%s\n", kNoDisplayText);
      return kGuiExitFailed;
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    qtApp = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
  }
  QApplication::setApplicationName(QStringLiteral("tamblo"));
  // Names the desktop entry, by which a Wayland compositor finds the window's icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(TAMBLO_APP_ID));
  QApplication::setWindowIcon(AppIcon());

  // --log: one file for every transfer of the run, as the command line keeps it.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> logStream(nullptr, std::fclose);
  std::unique_ptr<MidiLogFile> log;
  if (!options.log.empty()) {
    logStream.reset(std::fopen(options.log.c_str(), "w"));
    if (!logStream) {
      std::fprintf(stderr, "tamblo: cannot write the log %s: %s\n", options.log.c_str(),
                   std::strerror(errno));
      return kGuiExitFailed;
    }
    log = std::make_unique<MidiLogFile>(logStream.get());
  }

  QtUserInterface ui;
  ui.SetCancelRequest(&theApp.Cancel());
  theApp.SetUserInterface(&ui);

  std::unique_ptr<Profile> profile;
  std::unique_ptr<MidiStack> systemServices;
  if (options.simulator) {
    // The stored choice names the system's devices: a simulated run neither reads nor changes it.
    profile = std::make_unique<MemoryProfile>();
  } else {
    profile = std::make_unique<QSettingsProfile>();
    MidiStackOptions stackOptions;
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
    stackOptions.systemBackend = CreateSystemMidiBackend();
#endif
    if (log)
      stackOptions.layer = [&log](MidiBackend& backend) -> std::unique_ptr<MidiBackend> {
        return std::make_unique<LoggingMidiBackend>(backend, *log);
      };
    systemServices = MidiStack::Build(std::move(stackOptions));
  }
  theApp.SetProfile(profile.get());
  theApp.SetMidiServices(systemServices.get());
  // Playback goes to the computer's own output, the simulated sampler's runs included.
  {
    std::string error;
    theApp.SetPlayback(CreateSystemPlayback(DefaultSteadyClock(), error));
  }
  // The simulator's services stand in for these while it lives.
  std::unique_ptr<GuiSimulator> simulator;
  if (options.simulator)
    simulator = std::make_unique<GuiSimulator>(SimulatorOptions{options.simPaced}, log.get());
  theApp.SetSimulator(simulator.get());

  CommandLineInfo cmdInfo;
  if (!documentFile.empty())
    cmdInfo.fileName = documentFile;
  theApp.SetDevicesForRun(options.midiIn, options.midiOut);
  int status = kGuiExitFailed;
  if (theApp.InitInstance(cmdInfo)) {
    ui.SetOwnerWindow(theApp.MainWindow());
    QApplication::exec();
    status = kGuiExitOk;
  } else if (!theApp.StartupError().empty()) {
    std::fprintf(stderr, "tamblo: %s\n", theApp.StartupError().c_str());
    status = kGuiExitUsage;
  }
  theApp.ExitInstance();
  theApp.SetDevicesForRun("", "");

  theApp.SetSimulator(nullptr);
  theApp.SetPlayback(nullptr);
  theApp.SetMidiServices(nullptr);
  theApp.SetProfile(nullptr);
  theApp.SetUserInterface(nullptr);
  simulator.reset();
  systemServices.reset();
  // A log cut short (a full disk) is said once the window has gone, and fails the run.
  if (log) {
    int error = log->Error();
    log.reset();
    errno = 0;
    if (std::fclose(logStream.release()) != 0 && error == 0)
      error = errno != 0 ? errno : EIO;
    if (error != 0) {
      std::fprintf(stderr, "tamblo: %s\n", LogCutShortText(options.log, error).c_str());
      if (status == kGuiExitOk)
        status = kGuiExitFailed;
    }
  }
  return status;
}
