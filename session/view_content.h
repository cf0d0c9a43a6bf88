// What a GUI's view and status bar show, worked out once for every GUI: the lines about the file
// of the last transfer (or what a transfer that did not end well came to, or how to start one),
// the voice drawn under them, and the status bar's line after a transfer. A GUI only draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/file_summary.h"
#include "transfer/dump_transfer.h"

// What the view says before anything has been transferred.
inline constexpr const char* kEmptyViewText =
    "Get a sample from the FZ-1 or send one to it (Transfer menu).";

struct ViewContent {
  std::vector<std::string> lines;  // top to bottom, UTF-8
  // The empty view's one line stands in the middle; every other text starts at the top left.
  bool centred = false;
  // The voice drawn under the lines, the whole voice across the width; empty when there is none.
  WaveformPeaks waveform;
  // The file shown, which Play plays; empty when the view shows none.
  std::string playPath = {};
};

// Before any transfer.
ViewContent EmptyViewContent();
// A transfer that failed or was cancelled: the line that says how far it came.
ViewContent ProblemViewContent(const std::string& text);
// How the file shown came to be there: a WAV file's kind line says what became of the voice.
enum class ShownFile {
  kSent,      // a Send read it
  kReceived,  // a Get wrote it
  kOpened,    // the user opened it; the next Send offers it
};

// The file a transfer read or wrote: its name, kind and counts, and for a voice its name, rate,
// length and waveform.
ViewContent FileViewContent(const FileSummary& summary, ShownFile shown = ShownFile::kSent);

// What a GUI shows once a transfer has ended.
struct TransferView {
  std::string statusText;
  ViewContent view;
};

// Nothing when nothing was transferred (a file dialog was cancelled): the view and the status bar
// then stay as they were. `lastFilePath` is the file the transfer read or wrote; it is read again
// here, as a Send reads it, to show what it holds, unless the Send read a voice made of it
// (`madeVoice`, SendPreparation::MadeVoice). `offPitch` (SendPreparation::OffPitch) is added by
// AddOffPitchNote when the Send went well.
std::optional<TransferView> ViewAfterTransfer(const TransferOutcome& outcome,
                                              const std::string& lastFilePath,
                                              const std::string& offPitch = "",
                                              const FileSummary* madeVoice = nullptr);

// A file sent as it is at a rate the sampler does not play: the status bar and the view say how
// it plays ("plays 3.5 semitones low"); nothing changes when `offPitch` is empty.
void AddOffPitchNote(TransferView& shown, const std::string& offPitch);

// What a GUI shows for a file the user opened (on the command line, with Open, from the file
// manager): the file as after a transfer, and the status bar names it. `summary` is what the file
// was read as; null when it could not be read, and then the view says why (`error`). An audio
// file other than a WAV is read as the voice a Send would make of it (`fromAudio`).
TransferView OpenedFileView(const std::string& path, const FileSummary* summary,
                            const std::string& error, bool fromAudio = false);
