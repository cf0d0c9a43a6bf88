// A first run with one MIDI device of each kind and nothing stored: the GUI uses those devices,
// as the command line does, and its "MIDI Drivers" dialog shows them chosen.
#include <QComboBox>
#include <filesystem>

#include "app/midi_settings_dlg.h"
#include "midi/midi_endpoint.h"
#include "sim/simulator_session.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class LoneDeviceTest : public GuiFixture {
 protected:
  void SetUp() override {
    // The session has pointed the indices at its devices; a first run starts from the initial 1.
    GuiFixture::SetUp();
    UseMidiServices(session.Services());
  }
  SimulatorSession session;
  TempDir dir;
};

TEST_F(LoneDeviceTest, AFirstGetGoesThroughTheLoneDevices) {
  ASSERT_EQ(g_nMidiInDev, 1);
  CMainFrame& frame = Start();
  EXPECT_EQ(g_nMidiInDev, 0);
  EXPECT_EQ(g_nMidiOutDev, 0);
  session.Sampler().SetDumpToSend(MakeVoiceDump(2));
  session.StartGetWhenHostListens();
  script.ThenFile(dir.File("first"));
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  // The sampler's prompt alone: no "out of range", no driver error.
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kGetPromptText});
  EXPECT_TRUE(std::filesystem::exists(dir.File("first.fzv")));
  // Used for this run; a choice is stored only by the dialog's OK.
  for (const std::string& write : profile.Writes())
    EXPECT_EQ(write.find("DEV="), std::string::npos) << write;
}

TEST_F(LoneDeviceTest, TheMidiDriversDialogShowsTheDevicesInUse) {
  CMainFrame& frame = Start();
  std::string in = "(not shown)", out = "(not shown)";
  script.Then([&](QDialog& dialog) {
    const auto chosen = [&dialog](const char* name) {
      const QComboBox* combo = dialog.findChild<QComboBox*>(QString::fromUtf8(name));
      return combo && combo->currentIndex() >= 0 ? combo->currentText().toStdString()
                                                 : std::string("(none)");
    };
    in = chosen("IDC_MIDI_IN");
    out = chosen("IDC_MIDI_OUT");
    return int(QDialog::Rejected);
  });
  frame.Actions().transferMidi->trigger();
  EXPECT_EQ(in, "FZ-1 Simulator");
  EXPECT_EQ(out, "FZ-1 Simulator");
}

}  // namespace
