// A file opened (named on the command line, or with Open) is shown as after a transfer, and the
// next Send's open dialog starts with it chosen.
#include <QFileDialog>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "app/tamblo_view.h"
#include "files/file_messages.h"
#include "files/voice_params.h"
#include "midi/midi_endpoint.h"
#include "session/gui_simulator.h"
#include "tests/app/gui_fixture.h"
#include "tests/files/file_fixtures.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace {

class OpenFileTest : public GuiFixture {
 protected:
  TempDir dir;
};

// Answers a file dialog with what it was showing as chosen, as Enter does, and keeps that.
ModalScript::Answer PressEnter(QStringList& chosen) {
  // The list is captured by reference and filled when the dialog opens, so it must outlive the
  // queued answer.
  return [&chosen](QDialog& dialog) -> int {
    auto* files = dynamic_cast<QFileDialog*>(&dialog);
    if (!files)
      return QDialog::Rejected;
    chosen = files->selectedFiles();
    return chosen.isEmpty() ? QDialog::Rejected : QDialog::Accepted;
  };
}

TEST_F(OpenFileTest, AFileOnTheCommandLineIsShownAndTheNextSendStartsWithIt) {
  GuiSimulator simulator;
  theApp.SetSimulator(&simulator);
  const std::string path = dir.File("piano.fzv");
  const SimDump voice = MakeVoiceDump(2);
  ASSERT_TRUE(SaveDumpFile(path, voice));
  CMainFrame& frame = Start(CommandLineInfo{path});

  EXPECT_EQ(frame.windowTitle(), "tamblo");
  EXPECT_EQ(frame.StatusText(), "Opened piano.fzv");
  const QStringList lines = frame.View()->Lines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "piano.fzv");
  EXPECT_EQ(lines[1], "voice dump file, new style");
  EXPECT_FALSE(frame.View()->Content().waveform.Empty());
  // A file given on the command line is opened without any dialog.
  EXPECT_TRUE(script.Kinds().empty());

  QStringList chosen;
  // Queued before the trigger, because the file dialog opens while the command is being carried
  // out. The prompt that follows has only an OK and needs no answer.
  script.Then(PressEnter(chosen));
  frame.Actions().transferSend->trigger();
  // What the sampler received and the final status line are looked at only after this wait.
  theApp.WaitForTransfer();
  EXPECT_EQ(chosen, QStringList{QString::fromStdString(path)});
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-open", "message"}));
  EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kSendPromptText});
  const std::vector<SimDump> received = simulator.Session().Sampler().ReceivedDumps();
  ASSERT_EQ(received.size(), 1u);
  // The received dump is saved by the same function that made the original file, so the two can be
  // compared byte for byte.
  const std::string arrived = dir.File("arrived.fzv");
  ASSERT_TRUE(SaveDumpFile(arrived, received[0]));
  EXPECT_EQ(ReadWholeFile(arrived), ReadWholeFile(path)) << HexDump(ReadWholeFile(arrived));
  EXPECT_EQ(frame.StatusText(), "Sent 3 blocks from piano.fzv");

  // Once: the Send after it starts with nothing chosen.
  ModalScript next;
  // The new script has taken over the runner, so its record holds this second Send alone. "unset"
  // would still be here if the dialog had never opened.
  QStringList chosenNext{"unset"};
  next.Then([&chosenNext](QDialog& dialog) -> int {
    chosenNext = static_cast<QFileDialog&>(dialog).selectedFiles();
    return QDialog::Rejected;
  });
  frame.Actions().transferSend->trigger();
  theApp.WaitForTransfer();
  EXPECT_EQ(next.Kinds(), std::vector<std::string>{"file-open"});
  // Only the file's absence is checked, not an empty list: with nothing selected, a QFileDialog
  // can still report its current folder.
  EXPECT_FALSE(chosenNext.contains(QString::fromStdString(path)))
      << chosenNext.join(',').toStdString();
}

TEST_F(OpenFileTest, OpenShowsAWavFileAndSaysWhyAnotherFileIsNotASample) {
  CMainFrame& frame = Start();
  const std::string wav = dir.File("voice.wav");
  // 4000 samples at 36000 Hz last 0.111 s, shown below as "0.11 s".
  WriteWholeFile(wav, RiffWave({PcmFmt(1, 36000, 16), DataChunk(Ramp16(4000))}));
  const std::string text = dir.File("notes.txt");
  WriteWholeFile(text, Bytes(40, 'x'));

  script.ThenFile(wav);
  // The first Open goes through the keyboard shortcut and the later ones through the menu action,
  // so both ways in are covered.
  QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(frame.windowTitle(), "tamblo");
  EXPECT_EQ(frame.StatusText(), "Opened voice.wav");
  QStringList lines = frame.View()->Lines();
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[1], "WAV file, to be sent as a voice");
  EXPECT_EQ(lines[3], "Voice \"voice\" - 36000 Hz - 0.11 s");
  EXPECT_FALSE(frame.View()->Content().waveform.Empty());

  script.ThenFile(text);
  frame.Actions().fileOpen->trigger();
  EXPECT_EQ(frame.StatusText(), "Opened notes.txt");
  lines = frame.View()->Lines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "notes.txt");
  EXPECT_EQ(lines[1].toStdString(), kTypeNotSupportedText);
  // The line that says why, as a Send's box would, and no command-line option in it.
  EXPECT_EQ(lines[2].toStdString(),
            "\"" + text +
                "\": this program reads dump files (.fzf, .fzv, .fzb, .fze) and mono 8- or "
                "16-bit WAV files");
  // The waveform of the WAV file shown before must not stay under the text about this one.
  EXPECT_TRUE(frame.View()->Content().waveform.Empty());

  // A dump file cut short: the refusal and how far the file goes.
  DumpFixture nine;
  nine.totalBlocks = 9;
  nine.waveBlocks = 8;
  Bytes cut = NewStyleFile(nine);
  // Four blocks of 1024 bytes remain of a dump made with 9 in total, hence "4 of 9 blocks" in the
  // last line.
  cut.resize(4 * 1024);
  const std::string truncated = dir.File("trunc.fzv");
  WriteWholeFile(truncated, cut);
  script.ThenFile(truncated);
  frame.Actions().fileOpen->trigger();
  lines = frame.View()->Lines();
  EXPECT_EQ(lines, (QStringList{
                       "trunc.fzv", "Can't read file header",
                       QString::fromStdString("\"" + truncated + "\" ends after 4 of 9 blocks")}));
  // Three file dialogs and no message box: a file that cannot be used is explained in the view
  // itself.
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"file-open", "file-open", "file-open"}));
}

TEST_F(OpenFileTest, AnotherAudioFileIsShownAsTheVoiceASendWouldMakeOfIt) {
  const std::string flac = dir.File("Song.flac");
  // Needs sox on the path. It makes half a second of stereo tone at 44100 Hz, so both the rate and
  // the channel count differ from those of the voice.
  ASSERT_EQ(std::system(
                ("sox -r 44100 -n -r 44100 -c 2 -b 16 " + flac + " synth 0.5 sine 440 2>/dev/null")
                    .c_str()),
            0);
  CMainFrame& frame = Start(CommandLineInfo{flac});
  EXPECT_EQ(frame.StatusText(), "Opened Song.flac");
  const QStringList lines = frame.View()->Lines();
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Song.flac");
  EXPECT_EQ(lines[1], "Audio file, to be sent as the voice made of it");
  EXPECT_EQ(lines[3], "Voice \"Song\" - 36000 Hz - 0.50 s");
  // 0.5 s at the voice's 36000 Hz is 18000 samples; the source had 22050 in each channel.
  EXPECT_EQ(frame.View()->Content().waveform.SampleCount(), 18000u);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"Song.flac"}) << "a file was left behind";
}

// After New the status line no longer names the file; after an Open that fails it says the file
// could not be opened (the view keeps the document it showed). Neither offers a file to the next
// Send.
TEST_F(OpenFileTest, NewAndAFailedOpenLeaveATrueStatusLineAndOfferNothing) {
  const std::string path = dir.File("piano.fzv");
  ASSERT_TRUE(SaveDumpFile(path, MakeVoiceDump(2)));
  const std::string missing = dir.File("missing.fzv");
  CMainFrame& frame = Start(CommandLineInfo{path});
  // Opens Send's file dialog, notes what it offers and cancels, so nothing is sent. The wait comes
  // before the list is returned.
  const auto nextSendOffers = [&] {
    QStringList offered{"unset"};
    script.Then([&offered](QDialog& dialog) -> int {
      offered = static_cast<QFileDialog&>(dialog).selectedFiles();
      return QDialog::Rejected;
    });
    frame.Actions().transferSend->trigger();
    theApp.WaitForTransfer();
    return offered;
  };
  struct Case {
    const char* what;
    std::function<void()> command;
    std::string status;
    QString firstLine;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"Ctrl+N",
       [&frame] { QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier); },
       "Ready",
       QString::fromUtf8(kEmptyViewText),
       {}},
      {"Ctrl+O of a file that is not there",
       [&] {
         // Queued when the command runs, not when the table is built. Otherwise it would stand in
         // the queue ahead of the loop's own Open, and that one would get the missing file.
         script.ThenFile(missing);
         QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
       },
       std::string(kCantOpenFileText) + "missing.fzv",
       "piano.fzv",
       {"Failed to open document.\n" + missing + ": No such file or directory"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a freshly opened file, so there is a name in the status line and a
    // file on offer for the command to clear.
    script.ThenFile(path);
    frame.Actions().fileOpen->trigger();
    ASSERT_EQ(frame.StatusText(), "Opened piano.fzv");
    // The script's record grows over all the cases, so the count up to here marks where this
    // command's own messages begin.
    const size_t seen = script.MessageTexts().size();
    c.command();
    EXPECT_EQ(frame.StatusText().toStdString(), c.status);
    // value(0) gives an empty string when the view has no lines, so that case fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(frame.View()->Lines().value(0), c.firstLine);
    const std::vector<std::string> texts = script.MessageTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(seen), texts.end()),
              c.messages);
    const QStringList offered = nextSendOffers();
    EXPECT_FALSE(offered.contains(QString::fromStdString(path))) << offered.join(',').toStdString();
  }
}

}  // namespace

// The view shows a voice's name bytes as tamblo info prints them: UTF-8 as it is, Latin-1 made
// UTF-8, without the field's padding.
TEST_F(OpenFileTest, AVoicesNameIsShownAsUtf8WhenItIsAndAsLatin1Otherwise) {
  CMainFrame& frame = Start();
  // The first two rows spell the same name: C3 9C in UTF-8 and DC in Latin-1 are one letter, and
  // so are C3 AF and EF. The literals are split before "code" because its "c" is a hex digit and
  // would be read as part of the escape.
  const struct {
    const char* file;
    std::string bytes;
    QString shown;
  } cases[] = {
      {"utf8.fzv",
       "\xC3\x9Cn\xC3\xAF"
       "code",
       QString::fromUtf8("\xC3\x9Cn\xC3\xAF"
                         "code")},
      {"latin1.fzv",
       "\xDCn\xEF"
       "code",
       QString::fromUtf8("\xC3\x9Cn\xC3\xAF"
                         "code")},
      {"padded.fzv", "PIANO       ", "PIANO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SimDump voice = MakeVoiceDump(2);
    // Clears the whole field first, so nothing of the name already in the dump is left behind a
    // shorter one. The names in the table must fit in kVoiceNameSize; the padded one has 12
    // characters.
    std::fill_n(voice.blocks[0].bytes.begin() + voice_offset::kName, kVoiceNameSize, 0);
    std::copy(c.bytes.begin(), c.bytes.end(), voice.blocks[0].bytes.begin() + voice_offset::kName);
    const std::string path = dir.File(c.file);
    ASSERT_TRUE(SaveDumpFile(path, voice));
    script.ThenFile(path);
    frame.Actions().fileOpen->trigger();
    const QStringList lines = frame.View()->Lines();
    ASSERT_EQ(lines.size(), 4);
    // Takes the part before the first " - ", leaving the rate and the length out of the
    // comparison.
    EXPECT_EQ(lines[3].section(" - ", 0, 0), "Voice \"" + c.shown + "\"");
  }
}
