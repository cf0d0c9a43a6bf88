#include "cli/audio_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "audio/prepare_to_wav.h"
#include "audio/voice_plan.h"
#include "cli/command_session.h"
#include "cli/console_ui.h"
#include "cli/global_options.h"
#include "files/channels_text.h"
#include "files/file_kind.h"
#include "files/file_problem.h"
#include "files/open_partial_file.h"
#include "files/path_checks.h"
#include "files/rate_hint.h"
#include "files/wav_parser.h"

namespace {

void PrintReport(const std::string& file, const PrepareReport& report,
                 const PrepareOptions& options) {
  std::fprintf(stderr, "%s\n", PreparedText(file, report, options).c_str());
  if (const std::string clipped = ClippedText(file, report); !clipped.empty())
    std::fprintf(stderr, "%s\n", clipped.c_str());
  std::fflush(stderr);
}

}  // namespace

// Accepts one of `words`; the help shows the words through the option's type name instead.
CLI::Validator OneOf(std::vector<std::string> words) {
  return CLI::Validator(
      [words](std::string& value) -> std::string {
        for (const std::string& word : words)
          if (value == word)
            return "";
        std::string text = value + " is not one of";
        for (const std::string& word : words)
          text += " " + word;
        return text;
      },
      "");
}

PrepareOptions AudioOptions::ToPrepare() const {
  PrepareOptions p;
  p.targetRate = resample;
  p.channel = channel == "left"    ? ChannelChoice::kLeft
              : channel == "right" ? ChannelChoice::kRight
                                   : ChannelChoice::kMix;
  p.normalize = normalize;
  return p;
}

void AddAudioOptions(CLI::App* command, AudioOptions& options) {
  // A flag, so that "--resample FILE" never takes the file for the rate.
  CLI::Option* resample =
      command
          ->add_flag("--resample{36000}", options.resample,
                     "convert any audio file (WAV, AIFF, FLAC, Ogg...) to a mono 16-bit voice at "
                     "36000 Hz, or at --resample=18000 or --resample=9000")
          ->check(OneOf({"36000", "18000", "9000"}))
          ->type_name("[=36000|18000|9000]");
  command
      ->add_option("--channel", options.channel,
                   "with --resample: mix the channels (the default), or take the left or right")
      ->check(OneOf({"mix", "left", "right"}))
      ->type_name("mix|left|right")
      ->needs(resample);
  command
      ->add_flag("--normalize", options.normalize,
                 "with --resample: scale the peak to -0.1 dBFS instead of clipping")
      ->needs(resample);
}

int PrepareImage(const std::string& file, const AudioOptions& options,
                 std::vector<uint8_t>& image) {
  const PrepareOptions prepare = options.ToPrepare();
  PrepareReport report;
  std::string error;
  if (!PrepareWavImage(file, prepare, image, report, error)) {
    if (report.cancelled)
      PrintConvertStopped(file, "");
    else
      PrintCliError(UnreadableAudioText(file, error));
    return kExitFailed;
  }
  PrintReport(file, report, prepare);
  return kExitOk;
}

std::string RateHintFor(const std::string& file) {
  if (FileKindOf(file) != FileKind::kWavFile)
    return "";
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (!stream)
    return "";
  FileByteReader reader(stream);
  const WavParse parse = ParseWavHeader(reader);
  std::fclose(stream);
  // A refused file is told about by the refusal itself.
  if (parse.problem != WavProblem::kNone)
    return "";
  const WavFormatFacts facts{parse.format.formatTag, parse.format.channels, parse.format.sampleRate,
                             parse.format.bitsPerSample};
  return RateHint(file, facts);
}

bool PrintAudioDescription(const std::string& file, bool withFileLines) {
  AudioInfo info;
  std::string error;
  if (!ReadAudioInfo(file, info, error))
    return false;
  if (withFileLines) {
    std::printf("file:          %s\n", file.c_str());
    std::printf("kind:          audio file, sent as a voice with --resample\n");
  }
  const double seconds =
      info.sampleRate > 0 ? static_cast<double>(info.frames) / info.sampleRate : 0;
  std::printf("audio:         %s, %s, %d Hz, %s, %lld frames (%.2f s)\n", info.container.c_str(),
              info.encoding.c_str(), static_cast<int>(info.sampleRate),
              ChannelsText(info.channels).c_str(), static_cast<long long>(info.frames), seconds);
  for (const int32_t rate : kSamplerRates) {
    const VoicePlan plan = PlanVoice(info.frames, info.sampleRate, rate);
    const char* option = rate == 36000   ? "--resample:      "
                         : rate == 18000 ? "--resample=18000:"
                                         : "--resample=9000: ";
    std::printf(
        "%s %d Hz mono, %lld frames, %lld blocks (%lld wave blocks), %.2f s, %lld bytes of "
        "sampler memory\n",
        option, static_cast<int>(rate), static_cast<long long>(plan.frames),
        static_cast<long long>(plan.totalBlocks), static_cast<long long>(plan.waveBlocks),
        plan.seconds, static_cast<long long>(plan.memoryBytes));
  }
  std::fflush(stdout);
  return true;
}

int PrepareToWavFile(const std::string& in, const std::string& out, const AudioOptions& options,
                     bool force) {
  if (NamesAFolder(out)) {
    PrintCliError(FolderRefusalText(out));
    return kExitFailed;
  }
  // A file that cannot be read makes no file and asks nothing.
  AudioInfo info;
  std::string error;
  if (!ReadAudioInfo(in, info, error)) {
    PrintCliError(UnreadableAudioText(in, error));
    return kExitFailed;
  }
  ConsoleUserInterface ui({"", out, /*waitForEnter=*/false, force});
  std::string path;
  if (!ui.ChooseFile(FileDialogKind::kSave, path))
    return kExitFailed;  // an existing file that was not to be replaced: nothing written

  PartialFileOpening opening = OpenPartialFile(path, PartialFileUse::kReceiving);
  if (!opening.file) {
    PrintCliError(opening.problem);
    return kExitFailed;
  }
  for (const std::string& note : opening.passedOverNotes)
    PrintCliError(note);
  std::unique_ptr<PartialFile> partial = std::move(opening.file);
  // Nothing waits on the way: the samples may go out in large pieces.
  partial->SetWriteBehind(true);
  const PrepareOptions prepare = options.ToPrepare();
  PrepareReport report;
  if (!PrepareWavFile(in, prepare, *partial, report, error)) {
    // Half a preparation is of no use to anyone: the partial file goes once it is closed.
    const std::string kept = partial->Path();
    partial.reset();
    std::remove(kept.c_str());
    if (report.cancelled)
      PrintConvertStopped(in, kept);
    else
      PrintCliError(report.writeFailed ? FileProblemNote(path, error)
                                       : UnreadableAudioText(in, error));
    return kExitFailed;
  }
  if (!partial->PutInPlace(path)) {
    PrintCliError(FileProblemNote(path, partial->Error()));
    return kExitFailed;
  }
  PrintReport(in, report, prepare);
  std::printf("wrote %s\n", path.c_str());
  std::fflush(stdout);
  return kExitOk;
}

void PrintConvertStopped(const std::string& in, const std::string& removedPartial) {
  PrintCliError(removedPartial.empty()
                    ? "stopped before anything was written; \"" + in + "\" is as it was"
                    : "stopped: \"" + removedPartial + "\", the part written, removed; \"" + in +
                          "\" is as it was");
}
