// tamblo without a command: the GUI. Gives the application the Qt user interface, the profile and
// the MIDI services (the system's, or the simulated sampler's) of its run, starts it and runs its
// loop.
#include <QApplication>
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
#include "platform/profile/profile.h"
#include "platform/qt/qsettings_profile.h"
#include "playback/system_playback.h"
#include "session/program_run.h"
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
    std::_Exit(kExitFailed);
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

// The system's MIDI backends and the user's profile, linked into the GUI.
class GuiSystemServices final : public SystemServices {
 public:
  std::unique_ptr<MidiBackend> CreateMidiBackend() override {
#ifdef TAMBLO_HAVE_SYSTEM_MIDI
    return CreateSystemMidiBackend();
#else
    return nullptr;
#endif
  }
  bool IsShortEventBridge(const std::string&) override {
    return false;
  }
  std::string DescribeMissingMidiSystem() override {
    return "";
  }
  std::unique_ptr<Profile> CreateUserProfile() override {
    return std::make_unique<QSettingsProfile>();
  }
};

SystemServices& LinkedServices() {
  static GuiSystemServices services;
  return services;
}

}  // namespace

int RunGui(int argc, char** argv, const GuiStartOptions& options) {
  // A test may already have made the application object.
  std::unique_ptr<QApplication> qtApp;
  if (!QApplication::instance()) {
    if (NoDisplayToFind()) {
      std::fprintf(stderr, "%s\n", kNoDisplayText);
      return kExitFailed;
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
    qtApp = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
  }
  QApplication::setApplicationName(QStringLiteral("tamblo"));
  // Names the desktop entry, by which a Wayland compositor finds the window's icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(TAMBLO_APP_ID));
  QApplication::setWindowIcon(AppIcon());

  // The run: its profile, its MIDI stack or simulated sampler, its log (one file for every
  // transfer of the run, as the command line keeps it). The devices are chosen at start-up.
  RunSetup setup;
  setup.face = RunFace::kGui;
  setup.system = [](ProfileModule, std::string&) -> SystemServices* { return &LinkedServices(); };
  setup.chooseDevicesNow = false;
  RunError error;
  std::unique_ptr<ProgramRun> run = ProgramRun::Make(options.run, setup, error);
  if (!run) {
    if (!error.text.empty())
      std::fprintf(stderr, "tamblo: %s\n", error.text.c_str());
    return error.usage ? kExitUsage : kExitFailed;
  }

  QtUserInterface ui;
  ui.SetCancelRequest(&theApp.Cancel());
  theApp.SetUserInterface(&ui);
  theApp.SetProfile(run->StoredProfile());
  theApp.SetMidiServices(run->SystemMidi());
  // Playback goes to the computer's own output, the simulated sampler's runs included.
  {
    std::string playbackError;
    theApp.SetPlayback(CreateSystemPlayback(DefaultSteadyClock(), playbackError));
  }
  // The simulator's services stand in for the system's while it lives.
  theApp.SetSimulator(run->GuiSimulated());

  CommandLineInfo cmdInfo;
  cmdInfo.fileName = options.documentFile;
  theApp.SetDevicesForRun(options.run.in, options.run.out);
  int status = kExitFailed;
  if (theApp.InitInstance(cmdInfo)) {
    ui.SetOwnerWindow(theApp.MainWindow());
    QApplication::exec();
    status = kExitOk;
  } else if (!theApp.StartupError().empty()) {
    std::fprintf(stderr, "tamblo: %s\n", theApp.StartupError().c_str());
    status = kExitUsage;
  }
  theApp.ExitInstance();
  theApp.SetDevicesForRun("", "");

  theApp.SetSimulator(nullptr);
  theApp.SetPlayback(nullptr);
  theApp.SetMidiServices(nullptr);
  theApp.SetProfile(nullptr);
  theApp.SetUserInterface(nullptr);
  // A log cut short (a full disk) is said once the window has gone, and fails the run.
  if (const std::string cutShort = run->End(); !cutShort.empty()) {
    std::fprintf(stderr, "tamblo: %s\n", cutShort.c_str());
    if (status == kExitOk)
      status = kExitFailed;
  }
  return status;
}
