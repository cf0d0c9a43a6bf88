// tamblo without a command: the GUI. Installs the Qt user interface, the profile and the MIDI
// services (the system's, or the simulated sampler's), starts the application and runs its loop.
#include <QApplication>
#include <memory>

#include "app/app_art.h"
#include "app/gui_simulator.h"
#include "app/main_frame.h"
#include "app/qt_user_interface.h"
#include "app/run_gui.h"
#include "app/tambloapp.h"
#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"
#include "platform/qt/qsettings_profile.h"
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
  ScopedUserInterface uiInstalled(ui);

  std::unique_ptr<Profile> profile;
  std::unique_ptr<MidiServices> systemServices;
  if (options.simulator) {
    // The stored choice names the system's devices: a simulated run neither reads nor changes it.
    profile = std::make_unique<MemoryProfile>();
  } else {
    profile = std::make_unique<QSettingsProfile>();
#ifdef TAMBLO_HAVE_RTMIDI
    systemServices = CreateRtMidiServices();
#endif
  }
  ScopedProfile profileInstalled(profile.get());
  ScopedMidiServices servicesInstalled(systemServices.get());
  // The simulator installs its own services over these while it lives.
  std::unique_ptr<GuiSimulator> simulator;
  if (options.simulator)
    simulator = std::make_unique<GuiSimulator>(SimulatorOptions{options.simPaced});
  theApp.SetSimulator(simulator.get());

  CommandLineInfo cmdInfo;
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
  return status;
}
