// tamblo info FILE: what a dump file or WAV file holds, read by the same code as a Send reads it.
#include <cstdio>
#include <string>

#include "audio/prepare_to_wav.h"
#include "cli/audio_options.h"
#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/console_ui.h"
#include "cli/picture_file.h"
#include "files/file_endpoint.h"
#include "files/file_kind.h"
#include "files/file_summary.h"
#include "files/voice_params.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"

namespace {

void PrintVoice(const DumpBlock& block) {
  const VoiceParams params = ReadVoiceParams(block);
  std::printf("voice frames:  %u\n", static_cast<unsigned>(params.frames));
  std::printf("voice end:     %u (the frames a WAV file of this voice declares)\n",
              static_cast<unsigned>(params.end));
  std::printf("rate code:     %u (%d Hz)\n", static_cast<unsigned>(params.rateCode),
              static_cast<int>(params.sampleRate));
  std::printf("voice name:    \"%s\"\n", params.name.c_str());
}

int RunInfo(const std::string& path) {
  // Any other file libsndfile reads is described as audio, with what --resample makes of it.
  const FileKind kind = FileKindOf(path);
  std::string notAudio;
  if (kind == FileKind::kUnsupported &&
      PrintAudioDescription(path, /*withFileLines=*/true, &notAudio))
    return kExitOk;
  ConsoleUserInterface ui({path, "", /*waitForEnter=*/false, /*force=*/false});
  CancelRequest cancel;
  TransferContext context(ui, DefaultSteadyClock(), cancel);
  context.commandLine = true;

  int status = kExitFailed;
  CFileEndpoint file(EndpointRole::kSource, context);
  DumpHeader header{};
  if (file.Open() == DUMP_OK && file.ReadHeader(&header) == DUMP_OK) {
    std::printf("file:          %s\n", file.Path().c_str());
    if (file.IsWav()) {
      std::printf("kind:          WAV file, sent as a voice\n");
      std::printf("formatTag:     %u\n", static_cast<unsigned>(file.FormatTag()));
      std::printf("channels:      %u\n", static_cast<unsigned>(file.Channels()));
      std::printf("sampleRate:    %d\n", static_cast<int>(file.SampleRate()));
      std::printf("byteRate:      %d\n", static_cast<int>(file.ByteRate()));
      std::printf("blockAlign:    %d\n", static_cast<int>(file.BlockAlign()));
      std::printf("bitsPerSample: %d\n", static_cast<int>(file.BitsPerSample()));
      std::printf("frames:        %d\n", static_cast<int>(file.Frames()));
    } else {
      std::printf("kind:          %s, %s style\n", DumpFileKindText(header.dataType).c_str(),
                  file.IsOldStyle() ? "old" : "new");
    }
    std::printf("dataType:      %u\n", static_cast<unsigned>(header.dataType));
    std::printf("bankCount:     %u\n", static_cast<unsigned>(header.bankCount));
    std::printf("voiceCount:    %u\n", static_cast<unsigned>(header.voiceCount));
    std::printf("totalBlocks:   %u\n", static_cast<unsigned>(header.totalBlocks));
    std::printf("waveBlocks:    %u\n", static_cast<unsigned>(header.waveBlocks));
    // A voice dump begins with its parameter block (made up for a WAV file).
    if (header.dataType == kDataTypeVoice && header.totalBlocks > 0) {
      DumpBlock params{};
      if (file.ReadBlock(&params) == DUMP_OK)
        PrintVoice(params);
    }
    status = kExitOk;
  }
  std::fflush(stdout);
  // A file that is neither a dump nor audio: after the refusal, what kept libsndfile from it.
  // A dump file or WAV file named in upper case is not audio: the refusal's line said enough.
  if (status != kExitOk && !notAudio.empty() && LowerCaseExtensionName(path).empty())
    PrintCliError(UnreadableAudioText(path, notAudio));
  // A WAV file, taken as it is or refused, is described as audio too.
  // Described, it is told about as asked, though the Send refuses it as it is: the same audio
  // as a FLAC file that is described alone.
  if (kind == FileKind::kWavFile &&
      PrintAudioDescription(file.Path(), /*withFileLines=*/status != kExitOk))
    status = kExitOk;
  return status;
}

}  // namespace

CliCommand RegisterInfoCommand(CLI::App& app, GlobalOptions& options) {
  auto* sub = app.add_subcommand("info", "describe a dump file or WAV file");
  auto path = std::make_shared<std::string>();
  sub->add_option("FILE", *path, "the dump file or WAV file")->required();
  auto picture = std::make_shared<std::string>();
  sub->add_option(
         "--picture", *picture,
         "also draw a voice's waveform into a PNG file, as the GUI's view shows it; a file "
         "already there is replaced only with -f")
      ->type_name("OUT.png");
  AddForceOption(*sub, options);
  return CliCommand(sub, [&options, path, picture] {
    const int status = RunInfo(*path);
    if (status == kExitOk && !picture->empty())
      return WritePictureFile(*path, *picture, options.force);
    return status;
  });
}
