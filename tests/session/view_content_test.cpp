// What a GUI's view and status bar show: the lines about a file, the problem line, and what a
// finished transfer leaves on the screen.
#include "session/view_content.h"

#include <gtest/gtest.h>

#include "tests/files/file_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Checks the text and waveform a GUI shows for a file, before and after a transfer. Summary builds
// a file description by hand, with the voice details left for the test to fill in, so the tests of
// FileViewContent and OpenedFileView need no file on disk. The ViewAfterTransfer test instead
// writes real files to a temporary folder and passes their paths along with a hand-made outcome.
// Several expectations compare one function's result with another's, which keeps the views of
// opened and transferred files in step.
FileSummary Summary(bool wav, uint8_t dataType, uint16_t voices, uint16_t banks, uint16_t wave,
                    uint16_t total) {
  FileSummary f;
  f.path = "/music/samples/piano.fzv";
  f.wav = wav;
  f.header.dataType = dataType;
  f.header.voiceCount = voices;
  f.header.bankCount = banks;
  f.header.waveBlocks = wave;
  f.header.totalBlocks = total;
  return f;
}

// The length in the voice line is frames divided by sample rate: 45000 / 36000 gives 1.25 s, and
// 900 / 18000 gives 0.05 s. Counts of one take the singular, while zero takes the plural, as in "1
// voice, 0 banks".
TEST(FileViewContent, NamesTheFileItsKindAndCountsAndAVoicesNameRateAndLength) {
  FileSummary voice = Summary(false, kDataTypeVoice, 1, 0, 8, 9);
  voice.voice = true;
  voice.voiceName = "Pi\xC3\xA4no";  // as the reader shows the name bytes
  voice.sampleRate = 36000;
  voice.frames = 45000;
  voice.peaks = WaveformPeaks::Of({1, -2, 3});
  FileSummary wav = Summary(true, kDataTypeVoice, 1, 0, 1, 2);
  wav.voice = true;
  wav.voiceName = "piano";
  wav.sampleRate = 18000;
  wav.frames = 900;
  // The voice flag is not set here, so three lines are expected and no voice line, although the
  // header counts one voice.
  FileSummary bank = Summary(false, kDataTypeBank, 1, 1, 0, 1);
  bank.oldStyle = true;
  struct Case {
    const char* name;
    // Refers to the summaries above rather than copying them, so they have to outlive the table.
    const FileSummary& summary;
    Lines lines;
  };
  const Case cases[] = {
      {"voice dump",
       voice,
       {"piano.fzv", "voice dump file, new style", "1 voice, 0 banks, 8 wave blocks - 9 blocks",
        "Voice \"Pi\xC3\xA4no\" - 36000 Hz - 1.25 s"}},
      {"WAV file",
       wav,
       {"piano.fzv", "WAV file, sent as a voice", "1 voice, 0 banks, 1 wave block - 2 blocks",
        "Voice \"piano\" - 18000 Hz - 0.05 s"}},
      {"old-style bank",
       bank,
       {"piano.fzv", "bank dump file, old style", "1 voice, 1 bank, 0 wave blocks - 1 block"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewContent content = FileViewContent(c.summary);
    EXPECT_EQ(content.lines, c.lines);
    EXPECT_FALSE(content.centred);
    // Only the voice dump was given peaks; for the other two this compares one unfilled waveform
    // with another.
    EXPECT_EQ(content.waveform, c.summary.peaks);
  }
}

TEST(FileViewContent, AWavFilesKindLineSaysWhatBecameOfTheVoice) {
  FileSummary wav = Summary(true, kDataTypeVoice, 1, 0, 1, 2);
  // The table in the test above passes no ShownFile and expects this same wording for a WAV file,
  // so the default has to read like kSent.
  EXPECT_EQ(FileViewContent(wav, ShownFile::kSent).lines[1], "WAV file, sent as a voice");
  EXPECT_EQ(FileViewContent(wav, ShownFile::kReceived).lines[1], "WAV file, received as a voice");
  EXPECT_EQ(FileViewContent(wav, ShownFile::kOpened).lines[1], "WAV file, to be sent as a voice");
  // A dump file's kind is the same whichever way it came.
  FileSummary dump = Summary(false, kDataTypeVoice, 1, 0, 1, 2);
  EXPECT_EQ(FileViewContent(dump, ShownFile::kReceived).lines[1], "voice dump file, new style");
}

TEST(OpenedFileView, ShowsTheFileAsAfterATransferAndTheStatusBarNamesIt) {
  FileSummary voice = Summary(false, kDataTypeVoice, 1, 0, 1, 2);
  voice.voice = true;
  voice.sampleRate = 36000;
  voice.frames = 36000;
  voice.peaks = WaveformPeaks::Of({5, -5});
  const TransferView opened = OpenedFileView("/music/samples/piano.fzv", &voice, "");
  EXPECT_EQ(opened.statusText, "Opened piano.fzv");
  // Comparing with the default FileViewContent works because the summary is a dump file, whose
  // kind line does not depend on how the file came to be shown. A WAV summary would differ in its
  // second line.
  EXPECT_EQ(opened.view.lines, FileViewContent(voice).lines);
  EXPECT_EQ(opened.view.waveform, voice.peaks);

  FileSummary flac = Summary(true, kDataTypeVoice, 1, 0, 1, 2);
  flac.path = "/music/Song.flac";
  // The summary is marked as WAV, yet the flag has to win: the kind line speaks of an audio file
  // and of the voice made from it.
  const TransferView audio = OpenedFileView("/music/Song.flac", &flac, "", /*fromAudio=*/true);
  EXPECT_EQ(audio.view.lines[0], "Song.flac");
  EXPECT_EQ(audio.view.lines[1], "Audio file, to be sent as the voice made of it");

  // A null summary stands for a file that could not be read as a dump or WAV. The name then comes
  // from the path, the given problem text becomes the second line, and the status bar still says
  // the file was opened.
  const TransferView unreadable = OpenedFileView("/notes/todo.txt", nullptr, "File error");
  EXPECT_EQ(unreadable.statusText, "Opened todo.txt");
  EXPECT_EQ(unreadable.view.lines, (Lines{"todo.txt", "File error"}));
  EXPECT_TRUE(unreadable.view.waveform.Empty());
}

TEST(AddOffPitchNote, TheStatusBarAndTheViewSayHowAFileSentAsItIsPlays) {
  TransferView shown{"Sent 12 blocks from Harp.wav", ViewContent{{"Harp.wav"}, false, {}}};
  AddOffPitchNote(shown, "");
  EXPECT_EQ(shown.statusText, "Sent 12 blocks from Harp.wav");
  EXPECT_EQ(shown.view.lines, Lines{"Harp.wav"});
  // Works on the same object as the call before, so that call must have left both texts as they
  // were. The status bar gets the note after a dash, while the view gets a line of its own with a
  // longer wording.
  AddOffPitchNote(shown, "plays 3.5 semitones low");
  EXPECT_EQ(shown.statusText, "Sent 12 blocks from Harp.wav - plays 3.5 semitones low");
  EXPECT_EQ(shown.view.lines, (Lines{"Harp.wav", "Sent as it is: plays 3.5 semitones low"}));
}

TEST(EmptyViewContent, SaysHowToStartInTheMiddle) {
  const ViewContent content = EmptyViewContent();
  EXPECT_EQ(content.lines, Lines{kEmptyViewText});
  EXPECT_TRUE(content.centred);
  EXPECT_TRUE(content.waveform.Empty());
}

TEST(ViewAfterTransfer, ShowsTheFileOrWhatTheTransferCameTo) {
  TempDir dir;
  const std::string voicePath = dir.File("voice.fzv");
  // These numbers come back in the first case's third line: 0 banks, 1 voice, 3 blocks in all, 2
  // of them wave blocks.
  WriteWholeFile(voicePath, NewStyleFile(DumpFixture{kDataTypeVoice, 0, 1, 3, 2}));
  const std::string song = dir.File("Song.flac");
  // Filler bytes, enough for a file that exists but yields neither a kind line nor a waveform; the
  // view then falls back on the status text.
  WriteWholeFile(song, Bytes(100, 7));

  TransferOutcome received;
  received.get = true;
  received.headerDone = true;
  received.totalBlocks = 3;
  received.blocksDone = 3;
  received.path = voicePath;
  // The outcomes below start as copies and change just what sets them apart, so an edit to
  // received reaches them too.
  TransferOutcome convertedSend = received;
  convertedSend.get = false;
  convertedSend.path = song;
  // One block of three arrived. The case passes voicePath, a complete and readable file, and still
  // expects the cancel message in place of that file's lines.
  TransferOutcome cancelled = received;
  cancelled.cancelled = true;
  cancelled.blocksDone = 1;
  cancelled.keptPartial = voicePath + ".partial";
  // No header, no blocks and no path were set, which is how a transfer that never began is told
  // from a cancelled one.
  TransferOutcome dialogCancelled;
  dialogCancelled.get = true;
  const std::string wavPath = dir.File("voice.wav");
  WriteWholeFile(wavPath, Mono16(36000, 1000));
  TransferOutcome receivedWav = received;
  receivedWav.path = wavPath;

  struct Case {
    const char* name;
    const TransferOutcome& outcome;
    std::string filePath;
    std::optional<std::string> status;  // nothing: the screen stays as it was
    Lines lines;                        // the first lines shown
    // Kept apart from lines because a case may compare fewer lines than are shown: the WAV case
    // checks two of its four.
    size_t lineCount;
    bool samples;
  };
  const Case cases[] = {
      {"a Get into a voice file",
       received,
       voicePath,
       "Received 3 blocks into voice.fzv",
       {"voice.fzv", "voice dump file, new style", "1 voice, 0 banks, 2 wave blocks - 3 blocks"},
       4,
       true},
      {"an audio file sent as the voice made of it",
       convertedSend,
       song,
       "Sent 3 blocks from Song.flac",
       {"Sent 3 blocks from Song.flac"},
       1,
       false},
      {"a cancelled Get that kept its part",
       cancelled,
       voicePath,
       "Cancelled: 1 of 3 blocks received, kept in \"voice.fzv.partial\".",
       {"Cancelled: 1 of 3 blocks received, kept in \"voice.fzv.partial\"."},
       1,
       false},
      {"a Get into a WAV file",
       receivedWav,
       wavPath,
       "Received 3 blocks into voice.wav",
       {"voice.wav", "WAV file, received as a voice"},
       4,
       true},
      {"a file dialog cancelled", dialogCancelled, "", std::nullopt, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TransferView> shown = ViewAfterTransfer(c.outcome, c.filePath);
    ASSERT_EQ(shown.has_value(), c.status.has_value());
    // Nothing more to compare when the screen is to stay as it was; the assertion above has
    // already matched this with the case.
    if (!shown)
      continue;
    EXPECT_EQ(shown->statusText, *c.status);
    ASSERT_EQ(shown->view.lines.size(), c.lineCount);
    // Cuts the shown lines to the number the case lists. The size assertion before it keeps the
    // end iterator within range, as no case lists more lines than its lineCount.
    EXPECT_EQ(Lines(shown->view.lines.begin(), shown->view.lines.begin() + c.lines.size()),
              c.lines);
    EXPECT_EQ(!shown->view.waveform.Empty(), c.samples);
  }

  // A file sent as it is, off pitch: said after a Send that went well, not after one that did not.
  TransferOutcome sentWav = receivedWav;
  sentWav.get = false;
  const std::string offPitch = "plays 3.5 semitones low";
  // Both sides come from the same outcome, so the check fixes what the note adds and not the
  // wording of the Send message itself.
  EXPECT_EQ(ViewAfterTransfer(sentWav, wavPath, offPitch)->statusText,
            ViewAfterTransfer(sentWav, wavPath)->statusText + " - " + offPitch);
  TransferOutcome sendCancelled = sentWav;
  sendCancelled.cancelled = true;
  // With the transfer cancelled, passing the note must make no difference at all to the status
  // text.
  EXPECT_EQ(ViewAfterTransfer(sendCancelled, wavPath, offPitch)->statusText,
            ViewAfterTransfer(sendCancelled, wavPath)->statusText);
}

}  // namespace
