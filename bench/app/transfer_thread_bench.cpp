// The Qt GUI's Get from the simulated sampler at the wire rate (as --sim-paced runs it), with the
// quit question left open part-way: how fast the bytes went while it was open, against the
// wire's 3125 bytes a second, and the processor time over that time; then how soon the progress
// window's close (the window manager's close box) ends the transfer.
//   gui_transfer_thread_bench [SECONDS the question stays open, 60 unless given]
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/dump_progress_window.h"
#include "app/main_frame.h"
#include "app/modal_dialog.h"
#include "app/qt_user_interface.h"
#include "app/tambloapp.h"
#include "bench/support/bench_times.h"
#include "platform/profile/profile.h"
#include "session/gui_simulator.h"
#include "settings/device_selection.h"

namespace {

constexpr double kWireBytesPerSecond = 3125.0;

DumpProgressWindow* ProgressWindowShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<DumpProgressWindow*>(top); window && window->isVisible())
      return window;
  return nullptr;
}

uint64_t CableBytes(GuiSimulator& simulator) {
  LoopbackMidiServices& cable = simulator.Session().Loopback();
  return cable.BytesToHostCount() + cable.BytesFromHostCount();
}

}  // namespace

int main(int argc, char** argv) {
  const int holdSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tamblo-thread-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string target = (folder / "long.fzv").string();

  MemoryProfile profile;
  QtUserInterface ui;
  GuiSimulator simulator(SimulatorOptions{true});  // at the wire rate
  // Long enough to outlast the question at the wire's pace.
  simulator.SetDumpToSend(MakeVoiceDump(static_cast<uint16_t>(holdSeconds * 2 + 40)));
  theApp.SetProfile(&profile);
  theApp.SetUserInterface(&ui);
  theApp.SetSimulator(&simulator);
  ui.SetCancelRequest(&theApp.Cancel());
  if (!theApp.InitInstance({}))
    return 1;
  CMainFrame& frame = *theApp.MainFrame();
  ui.SetOwnerWindow(&frame);

  // The user: saves into `target`, takes the prompt, and leaves the quit question open.
  double openWall = 0, openCpu = 0;
  uint64_t openBytes = 0, answerBytes = 0;
  int openBlock = 0, answerBlock = 0;
  double heldWall = 0, heldCpu = 0;
  SetModalDialogRunner([&](QDialog& dialog) -> int {
    if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
      files->selectFile(QString::fromStdString(target));
      return QDialog::Accepted;
    }
    auto* box = dynamic_cast<QMessageBox*>(&dialog);
    if (!box || !(box->standardButtons() & QMessageBox::Yes))
      return QMessageBox::Ok;
    openWall = WallSeconds();
    openCpu = CpuSeconds();
    openBytes = CableBytes(simulator);
    openBlock = ProgressWindowShown() ? ProgressWindowShown()->Bar()->value() : -1;
    QEventLoop wait;
    QTimer::singleShot(holdSeconds * 1000, Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec();
    heldWall = WallSeconds() - openWall;
    heldCpu = CpuSeconds() - openCpu;
    answerBytes = CableBytes(simulator);
    answerBlock = ProgressWindowShown() ? ProgressWindowShown()->Bar()->value() : -1;
    return QMessageBox::No;
  });

  // Once two blocks have gone: the quit question; a second after it is answered, the close box.
  double closedAt = 0;
  bool asked = false, closed = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    DumpProgressWindow* window = ProgressWindowShown();
    if (!window)
      return;
    if (!asked && window->Bar()->value() >= 1) {
      asked = true;
      frame.close();
      QTimer::singleShot(1000, [&] {
        if (DumpProgressWindow* shown = ProgressWindowShown()) {
          closed = true;
          closedAt = WallSeconds();
          shown->close();
        }
      });
    }
  });
  poll.start();
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  const double endedAt = WallSeconds();
  poll.stop();

  const double wireSeconds = static_cast<double>(answerBytes - openBytes) / kWireBytesPerSecond;
  std::printf("question open: %.2f s, blocks %d -> %d, %llu bytes on the cable\n", heldWall,
              openBlock, answerBlock, static_cast<unsigned long long>(answerBytes - openBytes));
  std::printf("wire time of those bytes over the time open: %.3f (1.0 = the wire's pace)\n",
              heldWall > 0 ? wireSeconds / heldWall : 0.0);
  std::printf("processor time over wall time while open: %.4f\n",
              heldWall > 0 ? heldCpu / heldWall : 0.0);
  if (closed)
    std::printf("close box to the transfer's end: %.1f ms (goal: 100 ms)\n",
                (endedAt - closedAt) * 1000.0);
  else
    std::printf("close box: the transfer ended before it was pressed\n");
  std::printf("status bar afterwards: %s\n", frame.StatusText().toStdString().c_str());

  SetModalDialogRunner({});
  theApp.ExitInstance();
  theApp.SetSimulator(nullptr);
  theApp.SetUserInterface(nullptr);
  theApp.SetProfile(nullptr);
  std::filesystem::remove_all(folder);
  return 0;
}
