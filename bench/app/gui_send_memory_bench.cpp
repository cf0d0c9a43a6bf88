// The Qt GUI's resident memory over ten Sends of a 16.9 MB voice to its built-in simulated
// sampler, each through the Send command, its file dialog and the sampler's prompt, as a user
// sends it: prints the resident size after the first Send and after the tenth, and the goal (the
// tenth within 10 MB of the first). A Get after them must receive the voice the last Send gave.
//   gui_send_memory_bench [FOLDER] [SENDS]
// Offscreen unless QT_QPA_PLATFORM says otherwise (run it under xvfb-run -a with
// QT_QPA_PLATFORM=xcb to watch).
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/main_frame.h"
#include "app/modal_dialog.h"
#include "app/qt_user_interface.h"
#include "app/tambloapp.h"
#include "platform/profile/profile.h"
#include "session/gui_simulator.h"
#include "settings/device_selection.h"
#include "sim/simulated_sampler.h"

namespace {

namespace fs = std::filesystem;

// 16,504 blocks of 1024 bytes: the parameter block and a sine of 8.4 million samples.
constexpr uint16_t kWaveBlocks = 16503;
constexpr double kGoalMb = 10.0;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return 0;
}

// Pumps the GUI's events until the transfer the command started has ended.
void WaitForTheTransfer() {
  QCoreApplication::processEvents();
  while (theApp.IsTransferRunning()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  QCoreApplication::processEvents();
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  return fa && fb &&
         std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const fs::path folder =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "tamblo-gui-send-bench";
  int sends = argc > 2 ? std::max(2, std::atoi(argv[2])) : 10;
  fs::create_directories(folder);
  const std::string voicePath = (folder / "voice.fzv").string();
  const std::string gotPath = (folder / "got.fzv").string();
  {
    // Made and written before the GUI starts, and gone before the first figure is taken.
    if (!SaveDumpFile(voicePath, MakeVoiceDump(kWaveBlocks))) {
      std::fprintf(stderr, "gui_send_memory_bench: cannot write %s\n", voicePath.c_str());
      return 1;
    }
  }
  fs::remove(gotPath);

  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  MemoryProfile profile;
  QtUserInterface ui;
  // As tamblo --simulator makes it.
  GuiSimulator simulator;
  theApp.SetProfile(&profile);
  theApp.SetUserInterface(&ui);
  ui.SetCancelRequest(&theApp.Cancel());
  theApp.SetSimulator(&simulator);
  if (!theApp.InitInstance(CommandLineInfo{})) {
    std::fprintf(stderr, "gui_send_memory_bench: the GUI did not start\n");
    return 1;
  }
  CMainFrame& frame = *theApp.MainFrame();
  ui.SetOwnerWindow(&frame);
  QCoreApplication::processEvents();

  // The user: chooses the voice in the open dialog and the Get's file in the save dialog, and
  // presses OK at the sampler's prompts.
  SetModalDialogRunner([&](QDialog& dialog) -> int {
    if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
      const bool open = files->acceptMode() == QFileDialog::AcceptOpen;
      files->selectFile(QString::fromStdString(open ? voicePath : gotPath));
      return QDialog::Accepted;
    }
    // Yes to the question a Send of more than ten minutes on the wire asks first.
    if (auto* box = dynamic_cast<QMessageBox*>(&dialog))
      return box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    return QDialog::Rejected;
  });

  const long startKb = ResidentKb();
  long firstKb = 0;
  long lastKb = 0;
  for (int n = 1; n <= sends; ++n) {
    frame.Actions().transferSend->trigger();
    WaitForTheTransfer();
    const std::string status = frame.StatusText().toStdString();
    if (status.rfind("Sent ", 0) != 0) {
      std::fprintf(stderr, "gui_send_memory_bench: Send %d ended with \"%s\"\n", n, status.c_str());
      sends = n - 1;
      break;
    }
    const long kb = ResidentKb();
    std::printf("  after Send %2d: %7.1f MB resident\n", n, kb / 1024.0);
    std::fflush(stdout);
    if (n == 1)
      firstKb = kb;
    lastKb = kb;
  }

  // What the Sends gave the sampler is what its next Get sends.
  frame.Actions().transferGet->trigger();
  WaitForTheTransfer();
  const bool same = SameBytes(gotPath, voicePath);

  SetModalDialogRunner({});
  theApp.ExitInstance();
  theApp.SetSimulator(nullptr);
  theApp.SetUserInterface(nullptr);
  theApp.SetProfile(nullptr);

  if (sends < 1)
    return 1;
  const double grownMb = (lastKb - firstKb) / 1024.0;
  std::printf("Qt GUI, %d Sends of a %.1f MB voice to the built-in simulated sampler:\n", sends,
              fs::file_size(voicePath) / 1e6);
  std::printf(
      "  resident before the first Send %.1f MB, after the first %.1f MB, after the %s "
      "%.1f MB: %+.1f MB (goal: within %.0f MB) %s\n",
      startKb / 1024.0, firstKb / 1024.0, sends == 10 ? "tenth" : "last", lastKb / 1024.0, grownMb,
      kGoalMb, std::abs(grownMb) <= kGoalMb ? "met" : "NOT MET");
  std::printf("  the Get after them received the voice sent: %s\n", same ? "yes" : "NO");
  fs::remove(gotPath);
  fs::remove(voicePath);
  return same ? 0 : 1;
}
