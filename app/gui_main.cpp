// tamblo without a command: the GUI. Installs the Qt user interface, the profile and the MIDI
// services (the system's, or the simulated sampler's), starts the application and runs its loop.
#include <QApplication>
#include <memory>

#include "app/app_art.h"
#include "app/gui_simulator.h"
#include "app/main_frame.h"
#include "app/qt_user_interface.h"
#include "app/tambloapp.h"
#include "cli/commands.h"
#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"
#include "settings/qsettings_profile.h"
#ifdef TAMBLO_HAVE_RTMIDI
#include "platform/midi/rtmidi_backend.h"
#endif

int RunGui(int argc, char** argv, const GlobalOptions& options, const std::string& documentFile) {
  // A test may already have made the application object.
  std::unique_ptr<QApplication> qtApp;
  if (!QApplication::instance())
    qtApp = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tamblo"));
  // Names the desktop entry, by which a Wayland compositor finds the window's icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(TAMBLO_APP_ID));
  QApplication::setWindowIcon(AppIcon());

  QtUserInterface ui;
  InstallUserInterface(&ui);

  std::unique_ptr<Profile> profile;
  std::unique_ptr<GuiSimulator> simulator;
  std::unique_ptr<MidiServices> systemServices;
  if (options.simulator) {
    // The stored choice names the system's devices: a simulated run neither reads nor changes it.
    profile = std::make_unique<MemoryProfile>();
    simulator = std::make_unique<GuiSimulator>(SimulatorOptions{options.simPaced});
  } else {
    profile = std::make_unique<QSettingsProfile>();
#ifdef TAMBLO_HAVE_RTMIDI
    systemServices = CreateRtMidiServices();
#endif
    InstallMidiServices(systemServices.get());
  }
  InstallProfile(profile.get());
  theApp.SetSimulator(simulator.get());

  CCommandLineInfo cmdInfo;
  if (!documentFile.empty())
    cmdInfo.fileName = documentFile;
  int status = kExitFailed;
  if (theApp.InitInstance(cmdInfo)) {
    ui.SetOwnerWindow(theApp.MainWindow());
    QApplication::exec();
    status = kExitOk;
  }
  theApp.ExitInstance();

  theApp.SetSimulator(nullptr);
  simulator.reset();
  InstallMidiServices(nullptr);
  InstallProfile(nullptr);
  InstallUserInterface(nullptr);
  return status;
}
