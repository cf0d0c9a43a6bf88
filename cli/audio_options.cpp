/*
 * Turns the audio command-line options into a converted sampler voice or a 16-bit WAV file, and
 * prints what an audio file would become without converting it. The parser fills an AudioOptions
 * through AddAudioOptions, and ToPrepare maps it to the PrepareOptions that the audio engine
 * takes. Both conversion paths read the file's header first and refuse a length that PlanVoice
 * shows to be hopeless, so a long file fails before it is decoded. After that the engine does the
 * work, and its report decides which message is printed. The description path uses the same plans
 * but decodes nothing.
 */
#include "cli/audio_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "audio/audio_engine.h"
#include "audio/prepare_to_wav.h"
#include "audio/voice_plan.h"
#include "audio/wav16.h"
#include "cli/command_session.h"
#include "cli/global_options.h"
#include "cli/output_file.h"
#include "files/channels_text.h"
#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/file_problem.h"
#include "files/open_partial_file.h"
#include "files/path_checks.h"
#include "files/rate_hint.h"
#include "files/sampler_memory.h"
#include "files/wav_parser.h"
#include "platform/discard_status.h"
#include "platform/files/system_file.h"

namespace {

// A resampler's count may end a frame or two away from the plan's: only a plan beyond a limit by
// more than this is refused before the file is read.
constexpr int64_t kPlanSlackFrames = 16;
// A mono 16-bit frame takes two bytes, so a block of 1024 bytes holds 512 frames. The cast keeps
// the product in 64 bits, like the frame counts it is compared with.
constexpr int64_t kMostVoiceFrames = kMaxWaveBlocks * static_cast<int64_t>(kDumpBlockSize / 2);

std::string SecondsText(int64_t frames, int32_t rate) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frames) / rate);
  return text;
}

// "1 wave block", "72 wave blocks".
std::string BlocksText(int64_t count, const char* one) {
  // Only a count of exactly 1 goes without the "s", so zero reads "0 wave blocks".
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// A voice longer than the sampler holds is refused from the file's header, before a second of
// it is decoded, with the text the WAV reader would show after the whole file was made.
bool TooLongForAVoice(const std::string& file, const AudioInfo& info,
                      const PrepareOptions& options) {
  const VoicePlan plan = PlanVoice(info.frames, info.sampleRate, options.targetRate);
  // A plan that is not known lets the file through: its length then shows only once it is decoded.
  if (!plan.known || plan.frames <= kMostVoiceFrames + kPlanSlackFrames)
    return false;
  char text[160];
  std::snprintf(text, sizeof text, kWaveTooLongFormat, static_cast<long long>(plan.waveBlocks),
                static_cast<int>(kMaxWaveBlocks));
  std::string reason = "\"" + file + "\" lasts " + SecondsText(info.frames, info.sampleRate) +
                       ", and a voice at " + std::to_string(options.targetRate) +
                       " Hz holds at most " + SecondsText(kMostVoiceFrames, options.targetRate);
  // Offers the first lower rate whose plan fits, this time without the slack, so that the advice
  // does not rest on a borderline count. With a target of 36000, a file planned at one and a half
  // times the limit comes to about three quarters of it at 18000, and that rate is named. If no
  // lower rate fits, the reason ends without advice.
  for (const int32_t rate : kSamplerRates)
    if (rate < options.targetRate &&
        PlanVoice(info.frames, info.sampleRate, rate).frames <= kMostVoiceFrames) {
      reason += "; --resample=" + std::to_string(rate) + " makes a voice that fits";
      break;
    }
  std::fprintf(stderr, "%s\n", text);
  PrintCliError(reason + "; nothing was read");
  return true;
}

// The same for a WAV file, whose data chunk counts its bytes in 32 bits.
bool TooLongForAWavFile(const std::string& in, const std::string& out, const AudioInfo& info,
                        const PrepareOptions& options) {
  const VoicePlan plan = PlanVoice(info.frames, info.sampleRate, options.targetRate);
  if (!plan.known || plan.frames <= kMaxWav16Frames + kPlanSlackFrames)
    return false;
  // No system call has failed here: EFBIG is passed by hand because the plan alone shows that the
  // file would be too large.
  PrintCliError(FileProblemNote(out, EFBIG));
  PrintCliError("at " + std::to_string(options.targetRate) + " Hz \"" + in + "\" makes " +
                std::to_string(plan.frames) + " frames, and a 16-bit WAV file holds at most " +
                std::to_string(kMaxWav16Frames) + " (4 GiB); nothing was written");
  return true;
}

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
  // CLI11 takes an empty string as acceptance and other text as the error to show. The words are
  // captured by copy because the validator runs at parse time, after this function has returned.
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
  // Any text other than "left" or "right" becomes a mix; the validator on --channel has already
  // refused unknown words given on the command line.
  p.channel = channel == "left"    ? ChannelChoice::kLeft
              : channel == "right" ? ChannelChoice::kRight
                                   : ChannelChoice::kMix;
  p.normalize = normalize;
  return p;
}

// CLI11 writes into `options` while parsing, so the object must outlive the parse and not just
// this call. The braces in the flag's name hold the value a bare --resample stores;
// --resample=18000 stores 18000 instead.
void AddAudioOptions(CLI::App* command, AudioOptions& options) {
  // A flag, so that "--resample FILE" never takes the file for the rate.
  CLI::Option* resample =
      command
          ->add_flag("--resample{36000}", options.resample,
                     "convert any audio file (WAV, AIFF, FLAC, Ogg...) to a mono 16-bit voice at "
                     "36000 Hz, or at --resample=18000 or --resample=9000")
          ->check(OneOf({"36000", "18000", "9000"}))
          ->type_name("[=36000|18000|9000]");
  // needs() makes --channel without --resample a parse error, rather than an option that is
  // silently ignored; --normalize has the same tie.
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

int PrepareVoiceFile(const std::string& file, const AudioOptions& options,
                     std::shared_ptr<PreparedWav>& wav, const CancelRequest* cancel) {
  PrepareOptions prepare = options.ToPrepare();
  prepare.cancel = cancel;
  PrepareReport report;
  std::string error;
  AudioInfo info;
  // A header that cannot be read is not reported here: the length check is skipped, and the
  // preparation below gives the error.
  if (AudioReadInfo(file, info, error) && TooLongForAVoice(file, info, prepare))
    return kExitFailed;
  // A stop also comes back as false, so it is tested before the real failures. A failed write is
  // then kept apart from a source that cannot be read, because the two blame different files.
  if (!AudioPrepareTemporaryWav(file, prepare, wav, report, error)) {
    if (report.cancelled)
      PrintConvertStopped(file, "");
    else if (report.writeFailed)
      PrintCliError("\"" + file + "\": " + error);
    else
      PrintCliError(UnreadableAudioText(file, error));
    return kExitFailed;
  }
  PrintReport(file, report, prepare);
  return kExitOk;
}

// An empty result means there is no hint to give, which covers other kinds of file and WAV headers
// that cannot be used. Only the header is parsed, not the samples.
std::string RateHintFor(const std::string& file) {
  if (FileKindOf(file) != FileKind::kWavFile)
    return "";
  std::FILE* stream = OpenFileStream(file, "rb");
  if (!stream)
    return "";
  // A pipe or a device is refused by the transfer itself, before anything is read.
  if (!SpecialStreamKind(stream).empty()) {
    std::fclose(stream);
    return "";
  }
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

// Returns false, with nothing printed, only when the file cannot be read as audio; the reason goes
// to `whyNot` unless that is null.
bool PrintAudioDescription(const std::string& file, bool withFileLines, std::string* whyNot) {
  AudioInfo info;
  std::string error;
  if (!AudioReadInfo(file, info, error)) {
    if (whyNot)
      *whyNot = error;
    return false;
  }
  if (withFileLines) {
    std::printf("file:          %s\n", file.c_str());
    std::printf("kind:          audio file, sent as a voice with --resample\n");
  }
  if (!FileCountMeansFrames(info.frames, info.sampleRate)) {
    // A damaged header's count, or none: what --resample makes is known once it has read it.
    std::printf(
        "audio:         %s, %s, %d Hz, %s, length unknown: the file's header gives a "
        "frame count no file can hold (it is damaged, or does not say)\n",
        info.container.c_str(), info.encoding.c_str(), static_cast<int>(info.sampleRate),
        ChannelsText(info.channels).c_str());
    // Still a success: the file is readable, but without a length there is nothing to plan for the
    // three rates.
    std::fflush(stdout);
    return true;
  }
  const double seconds = static_cast<double>(info.frames) / info.sampleRate;
  std::printf("audio:         %s, %s, %d Hz, %s, %lld frames (%.2f s)\n", info.container.c_str(),
              info.encoding.c_str(), static_cast<int>(info.sampleRate),
              ChannelsText(info.channels).c_str(), static_cast<long long>(info.frames), seconds);
  // One line for each sampler rate. Ten seconds at 44100 Hz, 441000 frames, come to about 360000
  // frames at 36000 Hz and half as many at 18000 Hz.
  for (const int32_t rate : kSamplerRates) {
    const VoicePlan plan = PlanVoice(info.frames, info.sampleRate, rate);
    // The labels are padded to the same 17 characters so that the columns line up.
    const char* option = rate == 36000   ? "--resample:      "
                         : rate == 18000 ? "--resample=18000:"
                                         : "--resample=9000: ";
    std::string excess;
    // A voice that fills the memory exactly gets no remark. The block count is printed as KB
    // because a wave block is 1 KB.
    if (plan.waveBlocks > int64_t{kSamplerMemoryBlocks}) {
      char times[96];
      std::snprintf(times, sizeof times, " (%.1f times the sampler's %u KB: more than it holds)",
                    TimesSamplerMemory(plan.waveBlocks),
                    static_cast<unsigned>(kSamplerMemoryBlocks));
      excess = times;
    }
    std::printf("%s %d Hz mono, %lld frames, %s (%s), %.2f s, %lld bytes of sampler memory%s\n",
                option, static_cast<int>(rate), static_cast<long long>(plan.frames),
                BlocksText(plan.totalBlocks, "block").c_str(),
                BlocksText(plan.waveBlocks, "wave block").c_str(), plan.seconds,
                static_cast<long long>(plan.memoryBytes), excess.c_str());
  }
  std::fflush(stdout);
  return true;
}

// The samples go to a partial file that takes the requested name only through PutInPlace at the
// end, so a stop or a failure does not leave half a WAV file under that name.
int PrepareToWavFile(const std::string& in, const std::string& out, const AudioOptions& options,
                     bool force, const CancelRequest* cancel) {
  if (NamesAFolder(out)) {
    PrintCliError(FolderRefusalText(out));
    return kExitFailed;
  }
  // A file that cannot be read makes no file and asks nothing.
  AudioInfo info;
  std::string error;
  if (!AudioReadInfo(in, info, error)) {
    PrintCliError(UnreadableAudioText(in, error));
    return kExitFailed;
  }
  if (TooLongForAWavFile(in, out, info, options.ToPrepare()))
    return kExitFailed;
  std::string path;
  std::unique_ptr<PartialFile> partial =
      OpenOutputFile(out, force, PartialFileUse::kReceiving, path);
  if (!partial)
    return kExitFailed;
  // Nothing waits on the way: the samples may go out in large pieces.
  partial->SetWriteBehind(true);
  partial->SetRemovedWhenStopped(true);
  PrepareOptions prepare = options.ToPrepare();
  prepare.cancel = cancel;
  PrepareReport report;
  if (!AudioPrepareWavFile(in, prepare, *partial, report, error)) {
    // Half a preparation is of no use to anyone: the partial file goes once it is closed.
    const std::string kept = partial->Path();
    // Both paths have to be read before the reset below destroys the object. This one decides
    // whether a failure also mentions a removed part.
    const bool wroteSome = !partial->KeptPath().empty();
    partial.reset();
    // Best effort: what ended the preparation is the news.
    DiscardStatus(RemoveFile(kept));
    if (report.cancelled) {
      PrintConvertStopped(in, kept);
    } else {
      // A failed write is blamed on the output path, and other failures on the input file.
      PrintCliError(report.writeFailed ? FileProblemNote(path, error)
                                       : UnreadableAudioText(in, error));
      if (wroteSome)
        PrintConvertFailed(in, kept);
    }
    return kExitFailed;
  }
  if (!partial->PutInPlace(path)) {
    PrintCliError(FileProblemNote(path, partial->Error()));
    return kExitFailed;
  }
  // The file was placed, but under another name because the requested one was taken meanwhile.
  // That counts as a failure, since a caller would look for the result at `path`; the message
  // gives both names.
  if (partial->PlacedPath() != path) {
    PrintCliError(TakenMeanwhileText(path, partial->PlacedPath()));
    return kExitFailed;
  }
  PrintReport(in, report, prepare);
  std::printf("wrote %s\n", path.c_str());
  // Flushed so that this line comes out before a memory note that may follow.
  std::fflush(stdout);
  // Exceeding the sampler's memory is only a note here: the WAV file is complete, so the exit code
  // stays kExitOk.
  const VoicePlan plan = PlanVoice(info.frames, info.sampleRate, prepare.targetRate);
  if (const std::string excess = MemoryExcessText(plan.waveBlocks); plan.known && !excess.empty())
    PrintCliError("\"" + path + "\": " + excess);
  return kExitOk;
}

void PrintConvertFailed(const std::string& in, const std::string& removedPartial) {
  PrintCliError("\"" + removedPartial + "\", the part written, removed; \"" + in +
                "\" is as it was");
}

// An empty `removedPartial` stands for a stop with no partial file to name, as PrepareVoiceFile
// passes it. The caller removes the file; this only prints.
void PrintConvertStopped(const std::string& in, const std::string& removedPartial) {
  PrintCliError(removedPartial.empty()
                    ? "stopped before anything was written; \"" + in + "\" is as it was"
                    : "stopped: \"" + removedPartial + "\", the part written, removed; \"" + in +
                          "\" is as it was");
}
