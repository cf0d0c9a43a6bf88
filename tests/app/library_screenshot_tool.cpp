// Pictures of the Library window for a person to look at: beside the main window over a small
// collection (voices, a bank, a full dump, a WAV file, a damaged file, tags), a voice selected
// with its waveform; filtered by a search; sorted by blocks; a voice playing from it, the playhead
// over its waveform. scripts/screenshots.sh runs it.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/library_window.h"
#include "app/main_frame.h"
#include "app/qt_user_interface.h"
#include "app/tambloapp.h"
#include "library/catalogue.h"
#include "library/library_scan.h"
#include "platform/clock/clock.h"
#include "platform/profile/profile.h"
#include "playback/player_engine.h"
#include "sim/simulated_sampler.h"
#include "tests/support/clocked_audio_output.h"

namespace {

// Builds a small collection in a temporary folder, scans it into a catalogue, starts the real
// application on it and saves pictures of its windows as PNG files. The catalogue is finished
// first; then theApp gets its profile, user interface and library path, and only after that is
// InitInstance called. The window is then driven through a selection, a search, a sort and
// playback, with Settle before the pictures so that painting has been done.
QString g_folder;

// Runs the event loop instead of sleeping, so that paints and timers are handled meanwhile.
// processEvents returns early when nothing is queued, hence the loop on elapsed time.
void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A failed save is only printed; the run goes on to the next picture.
void Save(const QPixmap& pixmap, const QString& name) {
  const QString path = QDir(g_folder).filePath(name + ".png");
  std::printf("%s %s\n", pixmap.save(path) ? "wrote" : "could not write", qPrintable(path));
}

SimDump Voice(const char* name, uint16_t blocks, double hz) {
  SimDump voice = MakeVoiceDump(blocks, hz);
  // The name takes 12 bytes at offset 178 of the first block. They are zeroed first so that
  // nothing trails a shorter name: PIANO fills five and leaves seven zero. A longer name than 12
  // would run past the field.
  std::fill_n(voice.blocks[0].bytes.begin() + 178, 12, 0);
  std::copy(name, name + std::strlen(name), voice.blocks[0].bytes.begin() + 178);
  return voice;
}

// A name that no row shows leaves the selection as it was.
void SelectRow(QTableView* table, const QString& name) {
  for (int row = 0; row < table->model()->rowCount(); ++row)
    if (table->model()->index(row, 0).data().toString() == name)
      table->selectRow(row);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
  QDir().mkpath(g_folder);
  QTemporaryDir work;
  const std::string root = work.path().toStdString();
  QDir(work.path()).mkpath("disk 1");
  QDir(work.path()).mkpath("disk 2");
  SaveDumpFile(root + "/disk 1/PIANO.fzv", Voice("PIANO", 40, 220));
  SaveDumpFile(root + "/disk 1/ORGAN.fzv", Voice("ORGAN", 12, 110));
  SaveDumpFile(root + "/disk 1/strings.fzb", MakeBankDump());
  SaveDumpFile(root + "/disk 2/BASS.fzv", Voice("BASS", 8, 55));
  SaveDumpFile(root + "/disk 2/whole disk.fzf", MakeFullDump());
  SaveDumpFile(root + "/disk 2/echo.fze", MakeEffectDump());
  std::ofstream(root + "/disk 2/broken.fzv") << "not a dump";
  const std::string library = root + "/library.sqlite";
  {
    // This scope ends the writer's use of the catalogue before the application opens the same
    // file.
    CatalogueResult result;
    auto catalogue = Catalogue::Open(library, CatalogueAccess::kWrite, result);
    ScanCounts counts;
    ScanFolders(*catalogue, {root}, 1767225600, counts,
                [](const std::string&, const std::string&) {});
    CatalogueResult r;
    if (auto piano = catalogue->FindByPath(root + "/disk 1/PIANO.fzv", r)) {
      catalogue->AddTag(piano->id, "keys");
      catalogue->AddTag(piano->id, "gig");
    }
  }

  // theApp is handed pointers to this profile and the user interface below, so both must live
  // until ExitInstance has run.
  MemoryProfile profile;
  theApp.SetProfile(&profile);
  QtUserInterface ui;
  theApp.SetUserInterface(&ui);
  theApp.SetLibraryPath(library);
  if (!theApp.InitInstance({}))
    return 1;
  CMainFrame& frame = *theApp.MainFrame();
  Settle(300);
  // Printed later beside the size after opening, to show whether the Library window changed the
  // main one.
  const QSize mainBefore = frame.size();
  frame.Actions().viewLibrary->trigger();
  LibraryWindow* window = theApp.Library();
  window->move(frame.frameGeometry().right() + 10 > 1024 - window->width() ? 0 : 300, 120);
  Settle(300);
  SelectRow(window->Table(), "PIANO");
  Settle(300);
  Save(window->grab(), "library");
  // Window 0 stands for the whole screen, so this picture has both windows in it.
  Save(QGuiApplication::primaryScreen()->grabWindow(0), "library-screen");
  std::printf("main window %dx%d before, %dx%d after\n", mainBefore.width(), mainBefore.height(),
              frame.size().width(), frame.size().height());

  window->SearchField()->setText("an");
  Settle(300);
  Save(window->grab(), "library-search");
  window->SearchField()->clear();
  window->Table()->sortByColumn(static_cast<int>(LibraryColumn::kBlocks), Qt::DescendingOrder);
  SelectRow(window->Table(), "strings.fzb");
  Settle(300);
  Save(window->grab(), "library-sorted");

  // Playing from the library, on a device of the tool's own.
  theApp.SetPlayback(MakePlaybackEngine(
      std::make_unique<ClockedAudioOutput>(std::make_shared<ClockedAudioOutput::Shared>()),
      DefaultSteadyClock()));
  window->Table()->sortByColumn(static_cast<int>(LibraryColumn::kName), Qt::AscendingOrder);
  SelectRow(window->Table(), "PIANO");
  Settle(100);
  window->PlaySelected();
  Settle(300);
  Save(window->grab(), "library-playing");
  Save(QGuiApplication::primaryScreen()->grabWindow(0), "library-playing-screen");
  // The same call stops what it started.
  window->PlaySelected();
  Settle(100);
  Save(window->grab(), "library-stopped");
  theApp.SetPlayback(nullptr);
  theApp.ExitInstance();
  return 0;
}
