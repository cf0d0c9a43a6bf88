#include "session/opened_file.h"

#include "audio/audio_engine.h"
#include "audio/audio_info.h"
#include "audio/prepare_to_wav.h"
#include "files/file_summary.h"
#include "files/prepared_source.h"

TransferView ReadOpenedFile(const std::string& path) {
  FileSummary summary;
  std::string error;
  if (ReadFileSummary(path, summary, error))
    return OpenedFileView(path, &summary, error);
  // Not a dump or WAV file the Send takes as it is: read as audio, if libsndfile reads it.
  AudioInfo info;
  std::string audioError;
  std::shared_ptr<PreparedWav> wav;
  PrepareReport report;
  if (!AudioReadInfo(path, info, audioError) ||
      !AudioPrepareTemporaryWav(path, PrepareOptions{}, wav, report, audioError))
    return OpenedFileView(path, nullptr, error);
  ReadyWav prepared(path, std::move(wav));
  FileSummary voice;
  if (!ReadFileSummary(path, voice, error, &prepared))
    return OpenedFileView(path, nullptr, error);
  return OpenedFileView(path, &voice, error, /*fromAudio=*/true);
}
