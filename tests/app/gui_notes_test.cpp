// The GUI says what the command line says beside the program's texts: the line under a message
// (the box's informative text), and a Get's folder judged before the sampler is asked for
// anything.
#include <filesystem>

#include "files/file_messages.h"
#include "midi/midi_endpoint.h"
#include "platform/midi/midi_services.h"
#include "session/gui_simulator.h"
#include "tests/app/gui_fixture.h"
#include "tests/support/temp_dir.h"
#include "transfer/dump_transfer.h"

namespace {

class GuiNotesTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    theApp.SetSimulator(&simulator);
  }
  GuiSimulator simulator;
  TempDir dir;
};

TEST_F(GuiNotesTest, AGetIntoAFolderThatCannotTakeTheFileIsRefusedBeforeThePrompt) {
  CMainFrame& frame = Start();
  WriteWholeFile(dir.File("file"), {1, 2, 3});
  struct Case {
    std::string path;
    std::string tail;
    std::string reason;
  };
  for (const Case& c :
       {Case{dir.File("missing/voice"), "/missing/voice", "No such file or directory"},
        Case{dir.File("file/voice"), "/file/voice", "Not a directory"}}) {
    SCOPED_TRACE(c.path);
    ModalScript get;
    get.ThenFile(c.path);
    frame.Actions().transferGet->trigger();
    theApp.WaitForTransfer();
    ASSERT_EQ(get.Kinds(), (std::vector<std::string>{"file-save", "message"}));
    EXPECT_EQ(get.Seen()[1].text, kFileErrorText);
    // The file dialog makes a path in a folder it cannot find absolute in its own way: the end
    // is what is typed.
    EXPECT_TRUE(get.Seen()[1].informative.ends_with(c.tail + "\": " + c.reason))
        << get.Seen()[1].informative;
  }
  EXPECT_TRUE(simulator.Session().Sampler().ReceivedHeaders().empty());
}

TEST_F(GuiNotesTest, ADeviceErrorSaysWhichDevicesThereAreOrThatThereAreNone) {
  CMainFrame& frame = Start();
  // A Get opens the devices before its file dialog.
  g_nMidiOutDev = 4;
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  ASSERT_EQ(script.MessageTexts(),
            (std::vector<std::string>{std::string(MidiResultText(MIDI_ERR_BADDEVICEID)),
                                      kSendDataErrorText}));
  EXPECT_EQ(script.Seen()[0].informative,
            "there is no MIDI output device 4; the output devices are 0 \"FZ-1 Simulator\": "
            "choose one in Transfer, MIDI Settings...");

  g_midiOutNames.clear();
  ModalScript none;
  frame.Actions().transferGet->trigger();
  theApp.WaitForTransfer();
  ASSERT_GE(none.Seen().size(), 1u);
  EXPECT_EQ(none.Seen()[0].text, MidiResultText(MIDI_ERR_BADDEVICEID));
  EXPECT_EQ(none.Seen()[0].informative.rfind("no MIDI input or output device was found; ", 0), 0u)
      << none.Seen()[0].informative;
}

TEST_F(GuiNotesTest, AnAudioFileSentAsItIsIsNamedUnderTheRefusal) {
  CMainFrame& frame = Start();
  // A FLAC file's start and nothing an audio library reads: it goes as it is, without a question.
  const std::string flac = dir.File("noise.flac");
  WriteWholeFile(flac, {'f', 'L', 'a', 'C', 0, 0, 0, 34, 1, 2, 3, 4});
  script.ThenFile(flac);
  frame.Actions().transferSend->trigger();
  theApp.WaitForTransfer();
  ASSERT_EQ(script.Kinds(), (std::vector<std::string>{"file-open", "message"}));
  EXPECT_EQ(script.Seen()[1].text, kTypeNotSupportedText);
  // No command-line option is named to a GUI's user.
  EXPECT_EQ(script.Seen()[1].informative,
            "\"" + flac + "\": this is a FLAC file, not a dump file or a WAV file");
}

}  // namespace
