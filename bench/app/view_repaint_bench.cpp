// The processor time the Qt view takes to repaint a file 40 times, as the GUI shows it after the
// file is opened: prints the seconds of processor time for the repaints alone, on one line.
//   view_repaint_bench FILE [REPAINTS]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/tamblo_view.h"
#include "bench/support/bench_times.h"
#include "session/opened_file.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: view_repaint_bench FILE [REPAINTS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int repaints = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  CTambloView view(nullptr);
  view.resize(800, 400);
  view.Show(ReadOpenedFile(path).view);
  view.show();
  QApplication::processEvents();
  const double start = CpuSeconds();
  for (int i = 0; i < repaints; ++i)
    view.repaint();
  std::printf("%.6f\n", CpuSeconds() - start);
  return 0;
}
