/*
 * Builds the lines, waveform and status text a GUI draws. FileViewContent lays out a file's
 * summary; ViewAfterTransfer and OpenedFileView choose between that and a plain problem text, then
 * adjust single lines. The order of the lines matters, since both replace the second one, the
 * file's kind, when the voice was made from an audio file.
 */
#include "session/view_content.h"

#include <charconv>

#include "files/file_naming.h"
#include "session/transfer_outcome.h"

namespace {

// The status bar and the view name the file, not the whole path the dialog gave.
std::string FileName(const std::string& path) {
  // Cuts off the folders: only the part from the name's start is kept.
  return path.substr(FileNameStart(path));
}

std::string Count(unsigned n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Two decimals with a point, whatever the locale.
std::string TwoDecimals(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  // to_chars writes no terminating zero, so the end comes from result.ptr.
  return std::string(text, result.ptr);
}

const char* WavKindLine(ShownFile shown) {
  switch (shown) {
    case ShownFile::kReceived:
      return "WAV file, received as a voice";
    case ShownFile::kOpened:
      return "WAV file, to be sent as a voice";
    default:
      return "WAV file, sent as a voice";
  }
}

}  // namespace

ViewContent EmptyViewContent() {
  return ViewContent{{kEmptyViewText}, true, {}};
}

ViewContent ProblemViewContent(const std::string& text) {
  return ViewContent{{text}, false, {}};
}

ViewContent FileViewContent(const FileSummary& f, ShownFile shown) {
  ViewContent content;
  content.lines.push_back(FileName(f.path));
  if (f.wav)
    content.lines.push_back(WavKindLine(shown));
  else
    content.lines.push_back(DumpFileKindText(f.header.dataType) + ", " +
                            (f.oldStyle ? "old" : "new") + " style");
  content.lines.push_back(Count(f.header.voiceCount, "voice", "voices") + ", " +
                          Count(f.header.bankCount, "bank", "banks") + ", " +
                          Count(f.header.waveBlocks, "wave block", "wave blocks") + " - " +
                          Count(f.header.totalBlocks, "block", "blocks"));
  // Name, rate and length belong to a single voice; a bank or a full dump goes without this line.
  if (f.voice)
    content.lines.push_back("Voice \"" + f.voiceName + "\" - " + std::to_string(f.sampleRate) +
                            " Hz - " + TwoDecimals(f.Seconds()) + " s");
  content.waveform = f.peaks;
  // The whole path, unlike the first line, because playing has to find the file.
  content.playPath = f.path;
  return content;
}

std::optional<TransferView> ViewAfterTransfer(const TransferOutcome& finished,
                                              const std::string& lastFilePath,
                                              const std::string& offPitch,
                                              const FileSummary* madeVoice) {
  // A copy, so the paths can be cut to names for the text; the file itself is read through
  // `lastFilePath`, which stays whole.
  TransferOutcome outcome = finished;
  outcome.path = FileName(outcome.path);
  outcome.keptPartial = FileName(outcome.keptPartial);
  const std::string text = OutcomeText(outcome);
  // No text means no view at all, which differs from an empty view: the GUI keeps what it shows.
  if (text.empty())
    return std::nullopt;
  // Decided before any reading: a file from a transfer that did not end well is not shown as if it
  // were whole.
  if (outcome.result != DUMP_OK || outcome.cancelled)
    return TransferView{text, ProblemViewContent(text)};
  // An audio file sent as the voice made of it is not read here as a dump or WAV file: the view
  // then says what the transfer did rather than why the reader refused the file.
  FileSummary summary;
  // Filled by the reader but not shown: the transfer itself went well, so its own line is what the
  // user sees.
  std::string error;
  // A made voice counts for a Send only; after a Get the file just written is read back.
  if (madeVoice && !outcome.get)
    summary = *madeVoice;
  else if (!ReadFileSummary(lastFilePath, summary, error))
    return TransferView{text, ProblemViewContent(text)};
  TransferView shown{
      text, FileViewContent(summary, outcome.get ? ShownFile::kReceived : ShownFile::kSent)};
  // FileViewContent has described the summary as an ordinary file; its kind line is replaced to
  // name the audio file as the origin.
  if (madeVoice && !outcome.get && shown.view.lines.size() > 1)
    shown.view.lines[1] = "Audio file, sent as the voice made of it";
  AddOffPitchNote(shown, offPitch);
  return shown;
}

void AddOffPitchNote(TransferView& shown, const std::string& offPitch) {
  if (offPitch.empty())
    return;
  // The status bar then reads like "Sent 74 blocks from piano.wav - plays 3.5 semitones low".
  shown.statusText += " - " + offPitch;
  shown.view.lines.push_back("Sent as it is: " + offPitch);
}

// A null `summary` selects the refusal, and only then is `error` read. The status line is "Opened"
// and the name in both cases.
TransferView OpenedFileView(const std::string& path, const FileSummary* summary,
                            const std::string& error, bool fromAudio) {
  const std::string name = FileName(path);
  const std::string status = "Opened " + name;
  if (!summary) {
    // The reader's refusal, and the line that says why ("ends after 4 of 9 blocks").
    ViewContent refused{{name}, false, {}};
    // One view line for each line of `error`: "a\nb" gives "a" and "b". At the last piece `end` is
    // npos, and substr stops at the end of the text. An empty `error` adds one empty line.
    for (size_t start = 0;;) {
      const size_t end = error.find('\n', start);
      refused.lines.push_back(error.substr(start, end - start));
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    return TransferView{status, refused};
  }
  TransferView shown{status, FileViewContent(*summary, ShownFile::kOpened)};
  if (fromAudio && shown.view.lines.size() > 1)
    shown.view.lines[1] = "Audio file, to be sent as the voice made of it";
  return shown;
}
