// The Library window: opened from the View menu and Ctrl+L beside an unchanged main window; its
// table over the catalogue (sorting, filtering as one types, the selected voice's waveform), its
// buttons, drops, and a table that grows while another writer adds to the catalogue.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/tamblo_view.h"
#include "library/catalogue.h"
#include "library/library_scan.h"
#include "platform/clock/clock.h"
#include "playback/player_engine.h"
#include "sim/simulated_sampler.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/clocked_audio_output.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Drives the Library window over a real catalogue of four dump files, made afresh for each test.
// Some tests build the window directly on a RecordingOwner, which only notes the paths it is asked
// to open, send or play; the others start the whole application and reach the window through the
// main frame, so that the real owner acts. The checks read what the table's model, the waveform,
// the buttons and the status line show. The catalogue must be filled before a window opens on it,
// which SetUp sees to.
class RecordingOwner : public LibraryWindowOwner {
 public:
  void OpenLibraryFile(const std::string& path) override { opened.push_back(path); }
  void SendLibraryFile(const std::string& path) override { sent.push_back(path); }
  void PlayOrStopLibraryFile(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> opened, sent, played;
};

// Writes the name into the 12 bytes at offset 178 of the first block, after zeroing them.
// MakeVoiceDump names its voice SINE, so without the zeros NEW would come out as NEWE. The length
// isn't checked: a name must have at most 12 characters.
SimDump NamedVoice(const char* name, uint16_t waveBlocks) {
  SimDump voice = MakeVoiceDump(waveBlocks);
  std::fill_n(voice.blocks[0].bytes.begin() + 178, 12, 0);
  std::copy(name, name + std::strlen(name), voice.blocks[0].bytes.begin() + 178);
  return voice;
}

class LibraryWindowTest : public GuiFixture {
 protected:
  // The base fixture is set up first. A failed ASSERT here keeps the test body from running on a
  // half-filled catalogue. The writing catalogue goes out of scope at the end, before a test opens
  // a window.
  void SetUp() override {
    GuiFixture::SetUp();
    fs::create_directories(m_files.Path() / "disk");
    ASSERT_TRUE(SaveDumpFile(m_files.File("disk/piano.fzv"), NamedVoice("PIANO", 20)));
    ASSERT_TRUE(SaveDumpFile(m_files.File("disk/organ.fzv"), NamedVoice("ORGAN", 4)));
    ASSERT_TRUE(SaveDumpFile(m_files.File("disk/kit.fzb"), MakeBankDump()));
    ASSERT_TRUE(SaveDumpFile(m_files.File("disk/bass.fzv"), NamedVoice("BASS", 9)));
    CatalogueResult result;
    auto catalogue = Catalogue::Open(m_library, CatalogueAccess::kWrite, result);
    ASSERT_NE(catalogue, nullptr) << result.text;
    ScanCounts counts;
    ASSERT_TRUE(ScanFolders(*catalogue, {m_files.File("disk")}, 1, counts,
                            [](const std::string&, const std::string&) {})
                    .Ok());
  }
  // The names the table shows, top to bottom.
  static std::vector<std::string> Names(const LibraryWindow& window) {
    std::vector<std::string> names;
    // The view's own model, so the names come in the sorted order and without the rows that the
    // search hides.
    const QAbstractItemModel* model = window.Table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      names.push_back(model->index(row, 0).data().toString().toStdString());
    return names;
  }
  // Compares the whole name, case included. Without a match the old selection stays, and the
  // checks that follow would be about that entry.
  static void SelectRow(LibraryWindow& window, const std::string& name) {
    const QAbstractItemModel* model = window.Table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->index(row, 0).data().toString().toStdString() == name)
        window.Table()->selectRow(row);
  }

  // Lets the event loop run until `done` or `ms` have passed.
  template <typename Done>
  static bool Wait(Done done, int ms = 3000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < until)
      QTest::qWait(5);
    // Asked once more after the loop, so a condition met during the last wait still counts.
    return done();
  }

  TempDir m_files;
  TempDir m_data;
  // Initialised from m_data, so it must stay declared after it.
  std::string m_library = m_data.File("library.sqlite");
  RecordingOwner m_owner;
};

TEST_F(LibraryWindowTest, CtrlLOpensItBesideAMainWindowThatKeepsItsSize) {
  // Set before the window is opened, as the path tells it which catalogue to show.
  theApp.SetLibraryPath(m_library);
  CMainFrame& frame = Start();
  const QSize before = frame.size();
  QTest::keyClick(&frame, Qt::Key_L, Qt::ControlModifier);
  QCoreApplication::processEvents();
  ASSERT_NE(theApp.Library(), nullptr);
  EXPECT_TRUE(theApp.Library()->isVisible());
  EXPECT_EQ(theApp.Library()->windowTitle(), "Library");
  EXPECT_EQ(Names(*theApp.Library()).size(), 4u);
  EXPECT_EQ(frame.size(), before);
  // Open shows the file in the main view, as File > Open does.
  SelectRow(*theApp.Library(), "PIANO");
  theApp.Library()->OpenSelected();
  EXPECT_NE(frame.StatusText().toStdString().find("piano.fzv"), std::string::npos)
      << frame.StatusText().toStdString();
}

TEST_F(LibraryWindowTest, SortsByValueFiltersAsOneTypesAndDrawsTheSelectedVoice) {
  LibraryWindow window(m_owner, m_library);
  window.show();
  // Case doesn't count in the order: kit.fzb stands between BASS and ORGAN, where a plain byte
  // comparison would put it last.
  EXPECT_EQ(Names(window), (std::vector<std::string>{"BASS", "kit.fzb", "ORGAN", "PIANO"}));
  // Blocks by their number (6, 5+1 ...), not as text.
  window.Table()->sortByColumn(static_cast<int>(LibraryColumn::kBlocks), Qt::AscendingOrder);
  // ORGAN was made with 4 wave blocks, BASS with 9 and PIANO with 20. Compared as text, a number
  // in the twenties would come before a single 9.
  EXPECT_EQ(Names(window), (std::vector<std::string>{"ORGAN", "kit.fzb", "BASS", "PIANO"}));
  window.Table()->sortByColumn(static_cast<int>(LibraryColumn::kBlocks), Qt::DescendingOrder);
  EXPECT_EQ(Names(window).front(), "PIANO");

  QTest::keyClicks(window.SearchField(), "an");
  // The descending sort by blocks still holds under the filter, so PIANO comes before ORGAN.
  EXPECT_EQ(Names(window), (std::vector<std::string>{"PIANO", "ORGAN"}));
  // Typed after what is there, so the field now holds "ano": PIANO has it, ORGAN doesn't.
  QTest::keyClicks(window.SearchField(), "o");
  EXPECT_EQ(Names(window), std::vector<std::string>{"PIANO"});
  window.SearchField()->clear();
  EXPECT_EQ(Names(window).size(), 4u);

  SelectRow(window, "ORGAN");
  EXPECT_TRUE(window.Waveform()->HasWaveform());
  SelectRow(window, "kit.fzb");
  // A bank has no waveform to draw, and the one of the voice selected before must go.
  EXPECT_FALSE(window.Waveform()->HasWaveform());
}

TEST_F(LibraryWindowTest, ButtonsActOnTheSelectionAndDroppedFilesAreAdded) {
  LibraryWindow window(m_owner, m_library);
  window.show();
  SelectRow(window, "BASS");
  window.OpenSelected();
  window.SendSelected();
  // The owner receives absolute paths, so the expected one is made absolute too.
  const std::string bass = fs::absolute(m_files.File("disk/bass.fzv")).string();
  EXPECT_EQ(m_owner.opened, std::vector<std::string>{bass});
  EXPECT_EQ(m_owner.sent, std::vector<std::string>{bass});

  // Into a folder, never over a file there.
  fs::create_directories(m_files.Path() / "wav");
  window.ConvertSelected(m_files.File("wav"));
  // bass.wav is taken by now, so this one becomes bass-1.wav.
  window.ConvertSelected(m_files.File("wav"));
  EXPECT_TRUE(fs::is_regular_file(m_files.File("wav/bass.wav")));
  EXPECT_TRUE(fs::is_regular_file(m_files.File("wav/bass-1.wav")));
  SelectRow(window, "kit.fzb");
  window.ConvertSelected(m_files.File("wav"));
  // Exactly one line, so nothing from the two conversions before is left in it.
  ASSERT_EQ(window.LastLines().size(), 1u);
  EXPECT_NE(window.LastLines()[0].find("only a whole voice"), std::string::npos);

  SelectRow(window, "ORGAN");
  // The space at the end is dropped, while the capital L is kept.
  window.TagSelected("church, Live ");
  const int tagsColumn = static_cast<int>(LibraryColumn::kTags);
  // Without this flag the test would pass unnoticed if no row were named ORGAN and the comparison
  // never ran.
  bool found = false;
  for (int row = 0; row < window.Table()->model()->rowCount(); ++row)
    if (window.Table()->model()->index(row, 0).data().toString() == "ORGAN") {
      EXPECT_EQ(window.Table()->model()->index(row, tagsColumn).data().toString(), "church, Live");
      found = true;
    }
  EXPECT_TRUE(found);
  // The selection stays on the entry across the table's new reading.
  EXPECT_TRUE(window.Waveform()->HasWaveform());

  ASSERT_TRUE(SaveDumpFile(m_files.File("flute.fzv"), NamedVoice("FLUTE", 2)));
  std::ofstream(m_files.File("notes.txt")) << "x";
  // One good file and one that is refused: the voice still becomes the fifth row, and only the
  // other leaves a line.
  window.AddFiles({m_files.File("flute.fzv"), m_files.File("notes.txt")});
  EXPECT_EQ(Names(window).size(), 5u);
  ASSERT_EQ(window.LastLines().size(), 1u);
  EXPECT_NE(window.LastLines()[0].find("notes.txt\" is neither"), std::string::npos);
}

TEST_F(LibraryWindowTest, PlayPlaysTheSelectedEntryThroughTheMainWindowsPlayback) {
  // Held by the test as well, so that it can still read the device's state after the output itself
  // has moved into the engine.
  auto device = std::make_shared<ClockedAudioOutput::Shared>();
  theApp.SetPlayback(
      MakePlaybackEngine(std::make_unique<ClockedAudioOutput>(device), DefaultSteadyClock()));
  theApp.SetLibraryPath(m_library);
  const std::string sine = m_files.File("sine.fzv");
  // Far more blocks than the other voices have, so that the sound lasts while the checks run.
  ASSERT_TRUE(SaveDumpFile(sine, MakeVoiceDump(141, 440.0, 36000)));
  CommandLineInfo info;
  info.fileName = sine;
  // The main view opens the same file that the library is going to play, which is what makes the
  // playhead checks tell the two apart.
  CMainFrame& frame = Start(info);
  frame.Actions().viewLibrary->trigger();
  LibraryWindow& window = *theApp.Library();
  // The file lies outside the scanned folder, so it has to be added before its row can be
  // selected.
  window.AddFiles({sine});
  SelectRow(window, "SINE");
  QPushButton* play = window.PlayButton();
  EXPECT_EQ(play->text(), "&Play");

  // Space on the table, as a user presses it there.
  window.Table()->setFocus();
  QTest::keyClick(window.Table(), Qt::Key_Space);
  ASSERT_TRUE(theApp.IsPlaying());
  EXPECT_EQ(play->text(), "S&top");
  // The playhead is below zero while there is none. Waiting for more than 0.1 shows that it moves,
  // not just that it appears.
  EXPECT_TRUE(Wait([&] { return window.Waveform()->Playhead() > 0.1; }));
  EXPECT_TRUE(device->loud);
  const std::string status = window.StatusLine()->text().toStdString();
  // Only the beginning is compared: rfind with position 0 gives 0 just when the text starts with
  // it.
  EXPECT_EQ(status.rfind("Playing SINE (voice, 36000 Hz), ", 0), 0u) << status;
  // The main view shows the same file but did not start it: no playhead there.
  EXPECT_LT(frame.View()->Playhead(), 0.0);
  // Another entry selected: its waveform has no playhead; Stop still stops.
  SelectRow(window, "ORGAN");
  EXPECT_LT(window.Waveform()->Playhead(), 0.0);
  // The button follows what is playing, not what is selected: ORGAN is selected, yet the click
  // stops SINE.
  play->click();
  EXPECT_FALSE(theApp.IsPlaying());
  EXPECT_EQ(play->text(), "&Play");
  EXPECT_EQ(window.StatusLine()->text(), "Stopped");

  // One playback at a time: the main window's Play takes over from the library's.
  SelectRow(window, "SINE");
  play->click();
  ASSERT_TRUE(theApp.IsPlaying());
  frame.Actions().viewPlay->trigger();
  // True whichever window started the sound, so the playheads and the button's text have to show
  // whose it is.
  ASSERT_TRUE(theApp.IsPlaying());
  EXPECT_TRUE(Wait([&] { return frame.View()->Playhead() > 0.0; }));
  EXPECT_EQ(play->text(), "&Play");
  EXPECT_LT(window.Waveform()->Playhead(), 0.0);
  EXPECT_EQ(window.StatusLine()->text(), "Stopped");
  // and the library's takes over from the main window's.
  play->click();
  EXPECT_TRUE(Wait([&] { return window.Waveform()->Playhead() > 0.0; }));
  EXPECT_LT(frame.View()->Playhead(), 0.0);
  // The main window's Stop also ends a playback that the library started.
  frame.Actions().viewStop->trigger();
  EXPECT_FALSE(theApp.IsPlaying());
  EXPECT_EQ(play->text(), "&Play");
  // None of the takeovers brought up a message box.
  EXPECT_TRUE(script.MessageTexts().empty());

  // No output device: the box the main window shows.
  theApp.SetPlayback(
      MakePlaybackEngine(std::make_unique<ClockedAudioOutput>(device, std::vector<std::string>{}),
                         DefaultSteadyClock()));
  // This engine's list of devices is empty, so the click can't start anything and the button leads
  // to the box instead.
  play->click();
  EXPECT_FALSE(theApp.IsPlaying());
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kNoAudioOutputText});
  // theApp outlives the test, so the engine is taken out again for the tests that follow.
  theApp.SetPlayback(nullptr);
}

TEST_F(LibraryWindowTest, TheTableGrowsWhileAnotherWriterAddsToTheCatalogue) {
  LibraryWindow window(m_owner, m_library);
  window.show();
  ASSERT_EQ(Names(window).size(), 4u);
  ASSERT_TRUE(SaveDumpFile(m_files.File("disk/new.fzv"), NamedVoice("NEW", 2)));
  {
    // A second connection, opened while the window has the same catalogue open.
    CatalogueResult result;
    auto other = Catalogue::Open(m_library, CatalogueAccess::kWrite, result);
    ASSERT_NE(other, nullptr) << result.text;
    LibraryEntry added;
    ASSERT_TRUE(
        AddFileToCatalogue(*other, m_files.File("disk/new.fzv"), kOriginArchived, 2, added).Ok());
  }
  // The window's own look, twice a second.
  for (int waited = 0; waited < 3000 && Names(window).size() < 5; waited += 50)
    QTest::qWait(50);
  // The loop above stops as soon as there are five rows, or after about 3000 ms, which leaves room
  // for some six looks by the window.
  EXPECT_EQ(Names(window).size(), 5u);
}

}  // namespace
