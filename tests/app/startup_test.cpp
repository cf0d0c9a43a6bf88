// Start-up: the command line's document, a document that cannot be opened, and the MIDI device
// lists built once the window is up.
#include "app/single_doc_template.h"
#include "app/tamblo_doc.h"
#include "platform/midi/loopback_backend.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The device names checked below come from a loopback backend, put in place after the base set-up
// and before a test starts the application, so they do not depend on the interfaces of the
// machine.
class StartupTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    UseMidiServices(loopback);
  }
  LoopbackMidiServices loopback;
  TempDir dir;
};

TEST_F(StartupTest, FileOnTheCommandLineIsOpenedAsTheDocumentReadingNothing) {
  const std::string path = dir.File("bank.fzb");
  // These bytes are compared again after the start: the document takes its path and title from the
  // command line, and the file must stay as it was.
  const std::vector<uint8_t> content(3000, 0xA5);
  WriteWholeFile(path, content);
  // An older entry stored beforehand shows that the opened path goes to the front of the list and
  // the older one stays behind it.
  profile.Set("Recent File List", "File1", "/somewhere/older.fzv");

  CMainFrame& frame = Start(CommandLineInfo{path});
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.windowTitle().toStdString(), "tamblo");
  const CTambloDoc& doc = *theApp.DocTemplate()->Document();
  EXPECT_EQ(doc.GetPathName(), path);
  EXPECT_EQ(doc.GetTitle(), "bank.fzb");
  EXPECT_EQ(ReadWholeFile(path), content);
  EXPECT_EQ(theApp.RecentFiles().Entries(),
            (std::vector<std::string>{path, "/somewhere/older.fzv"}));
  // The device lists come last, once the window is up.
  EXPECT_EQ(g_midiInNames, std::vector<std::string>{"FZ-1 Simulator"});
  EXPECT_EQ(g_midiOutNames, std::vector<std::string>{"FZ-1 Simulator"});
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(StartupTest, DocumentThatCannotBeOpenedEndsTheStartBeforeTheDevicesAreListed) {
  const std::string missing = dir.File("missing.fzv");
  EXPECT_FALSE(theApp.InitInstance(CommandLineInfo{missing}));
  EXPECT_EQ(theApp.MainFrame(), nullptr);
  ASSERT_EQ(script.Kinds(), std::vector<std::string>{"message"});
  // rfind from position 0 can match only at the very start, so 0 means that the text begins with
  // these words.
  EXPECT_EQ(script.Seen()[0].text.rfind("Failed to open document.", 0), 0u);
  EXPECT_NE(script.Seen()[0].text.find(missing), std::string::npos);
  EXPECT_TRUE(g_midiInNames.empty());
  EXPECT_TRUE(g_midiOutNames.empty());
}

}  // namespace
