// The Qt Library window over a catalogue of 10,000 entries: the time from making the window to
// its first picture on the screen, against the goal of half a second, and which rows are on
// screen (a table of fixed rows draws those alone).
//   QT_QPA_PLATFORM=offscreen library_window_bench [FOLDER]
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <filesystem>

#include "app/library_window.h"
#include "library/catalogue.h"

namespace {

class NoOwner : public LibraryWindowOwner {
 public:
  void OpenLibraryFile(const std::string&) override {}
  void SendLibraryFile(const std::string&) override {}
  void PlayOrStopLibraryFile(const std::string&) override {}
};

bool MakeCatalogue(const std::string& path, int entries) {
  CatalogueResult result;
  auto catalogue = Catalogue::Open(path, CatalogueAccess::kWrite, result);
  if (!catalogue || !catalogue->Begin().Ok())
    return false;
  for (int i = 0; i < entries; ++i) {
    LibraryEntry e;
    char name[64];
    std::snprintf(name, sizeof name, "/collection/disk%03d/dump%05d.fzv", i / 500, i);
    e.path = name;
    std::snprintf(name, sizeof name, "VOICE %05d", i);
    e.voiceName = name;
    e.kind = kKindVoice;
    e.rate = 36000;
    e.blocks = static_cast<uint32_t>(2 + i % 60);
    e.frames = (e.blocks - 1) * 512;
    e.seconds = e.frames / 36000.0;
    e.sha256 = std::string(64, 'a');
    if (!catalogue->Put(e).Ok())
      return false;
  }
  return catalogue->Commit().Ok();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  const std::string path = (folder / "library-window-bench.sqlite").string();
  std::filesystem::remove(path);
  constexpr int kEntries = 10000;
  if (!MakeCatalogue(path, kEntries)) {
    std::fprintf(stderr, "could not make %s\n", path.c_str());
    return 1;
  }
  NoOwner owner;
  QElapsedTimer timer;
  timer.start();
  LibraryWindow window(owner, path);
  window.show();
  // Until the window has been laid out and painted once.
  QApplication::processEvents();
  window.grab();
  const double seconds = timer.nsecsElapsed() / 1e9;
  const QTableView* table = window.Table();
  const int first = table->rowAt(0);
  const int last = table->rowAt(table->viewport()->height() - 1);
  std::printf("entries: %d, rows in the table: %d, rows on screen: %d to %d\n", kEntries,
              table->model()->rowCount(), first, last);
  std::printf("window shown in:  %.3f s (goal <= 0.500)\n", seconds);
  std::filesystem::remove(path);
  return 0;
}
