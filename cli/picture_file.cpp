#include "cli/picture_file.h"

#include <cstdio>
#include <memory>

#include "cli/command_session.h"
#include "cli/global_options.h"
#include "cli/output_file.h"
#include "files/file_naming.h"
#include "files/file_problem.h"
#include "files/file_summary.h"
#include "files/open_partial_file.h"
#include "files/path_checks.h"
#include "files/waveform_picture.h"
#include "picture/png_file.h"
#include "platform/discard_status.h"
#include "platform/files/system_file.h"

namespace {

// The picture would take the place of the file it is drawn from (a second name of it included).
bool IsTheVoiceFile(const std::string& voicePath, const std::string& picturePath) {
  return IsSameFileAs(picturePath, voicePath);
}

void RemovePartial(std::unique_ptr<PartialFile>& partial) {
  const std::string kept = partial->Path();
  partial.reset();
  // Best effort: what kept the picture from being written is the news.
  DiscardStatus(RemoveFile(kept));
}

}  // namespace

int WritePictureFile(const std::string& voicePath, const std::string& picturePath, bool force) {
  FileSummary summary;
  std::string error;
  if (!ReadFileSummary(voicePath, summary, error)) {
    PrintCliError(error);
    return kExitFailed;
  }
  if (!summary.voice && summary.header.dataType == kDataTypeVoice) {
    PrintCliError("\"" + summary.path +
                  "\" is a voice of no blocks, not even its parameter block: there is no "
                  "waveform to draw.");
    return kExitFailed;
  }
  if (!summary.voice) {
    PrintCliError("\"" + summary.path + "\" holds " + DumpKindWithArticle(summary.header.dataType) +
                  ", not a voice: there is no waveform to draw.");
    return kExitFailed;
  }
  if (NamesAFolder(picturePath)) {
    PrintCliError(FolderRefusalText(picturePath));
    return kExitFailed;
  }
  if (IsTheVoiceFile(summary.path, picturePath)) {
    PrintCliError("\"" + picturePath +
                  "\" is the file the picture is drawn from; it was left as it was: give "
                  "another name for the picture.");
    return kExitFailed;
  }
  std::vector<uint8_t> png;
  if (!EncodePng(WaveformPicture(summary.peaks, kPictureWidth, kPictureHeight), png, error)) {
    PrintCliError("\"" + picturePath + "\": the picture could not be made (" + error +
                  "); nothing was written.");
    return kExitFailed;
  }
  std::string path;
  std::unique_ptr<PartialFile> partial =
      OpenOutputFile(picturePath, force, PartialFileUse::kWriting, path);
  if (!partial)
    return kExitFailed;
  if (!partial->Write(png.data(), png.size()) || !partial->PutInPlace(path)) {
    // A picture is made again in a moment: half of one is of no use.
    const int reason = partial->Error();
    RemovePartial(partial);
    PrintCliError(FileProblemNote(path, reason));
    return kExitFailed;
  }
  if (partial->PlacedPath() != path) {
    PrintCliError(TakenMeanwhileText(path, partial->PlacedPath()));
    return kExitFailed;
  }
  std::printf("picture:       %s (%d x %d)\n", path.c_str(), kPictureWidth, kPictureHeight);
  std::fflush(stdout);
  return kExitOk;
}
