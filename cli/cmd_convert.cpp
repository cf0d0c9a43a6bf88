// tamblo convert IN OUT: one transfer from a file to a file, under the naming rules of a Get;
// tamblo convert --into DIR FILE…: each file so, into a folder, with a summary.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/audio_options.h"
#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/console_ui.h"
#include "cli/output_file.h"
#include "files/file_endpoint.h"
#include "files/file_kind.h"
#include "files/file_naming.h"
#include "files/path_checks.h"
#include "files/prepared_source.h"
#include "files/sampler_memory.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/console/signal_cancel.h"
#include "platform/discard_status.h"
#include "platform/files/system_file.h"
#include "transfer/dump_transfer.h"

namespace {

int RunConvert(const std::string& in, const std::string& out, const GlobalOptions& options,
               CancelRequest& cancel, int cancelledFd, SourcePreparer* preparer = nullptr) {
  ConsoleOptions console{in, out, /*waitForEnter=*/!options.yes, options.force};
  console.cancelledFd = cancelledFd;
  ConsoleUserInterface ui(console);
  ui.SetCancelRequest(&cancel);
  TransferContext context(ui, DefaultSteadyClock(), cancel);
  context.preparer = preparer;
  context.commandLine = true;
  context.replaceWithoutAsking = options.force;

  // A folder of the name written is refused by the destination, once the kind is known.
  if (HasTheFormOfAFolder(out)) {
    PrintCliError(FolderRefusalText(out));
    return kExitFailed;
  }
  bool done = false;
  std::string kept;
  {
    CFileEndpoint source(EndpointRole::kSource, context);
    CFileEndpoint destination(EndpointRole::kDestination, context);
    // Nothing waits between blocks here: no need for each to be in the file before the next.
    destination.SetWriteBehind(true);
    destination.SetRemovedWhenStopped(true);
    CDumpTransfer transfer;
    const DumpStatus status = transfer.DoTransfer(&source, &destination, context);
    // A replacement that was not allowed leaves the transfer cancelled, which is not what was
    // asked.
    done = status == DUMP_OK && !ui.Refused();
    if (done && !destination.Path().empty())
      std::printf("wrote %s\n", destination.Path().c_str());
    std::fflush(stdout);
    if (done)
      if (const std::string excess = MemoryExcessText(transfer.LastOutcome().waveBlocks);
          !excess.empty())
        PrintCliError("\"" + destination.Path() + "\": " + excess);
    kept = destination.KeptPartialPath();
  }
  // Stopped by a signal or failed: the input is still there to convert again, so the part
  // written goes, and the last line says so.
  // Best effort: what stopped the convert is the news.
  if (!done && !kept.empty())
    DiscardStatus(RemoveFile(kept));
  if (!done && cancel.Requested())
    PrintConvertStopped(in, kept);
  else if (!done && !kept.empty())
    PrintConvertFailed(in, kept);
  return done ? kExitOk : kExitFailed;
}

// With --resample: a WAV file out is the prepared samples themselves, streamed; any other name
// gets the voice dump that a Send of them would give.
int RunPreparedConvert(const std::string& in, const std::string& out, const GlobalOptions& options,
                       const AudioOptions& audio, CancelRequest& cancel, int cancelledFd) {
  if (NameToWrite(out, kDataTypeVoice).wav)
    return PrepareToWavFile(in, out, audio, options.force, &cancel);
  std::shared_ptr<PreparedWav> wav;
  if (const int status = PrepareVoiceFile(in, audio, wav, &cancel); status != kExitOk)
    return status;
  ReadyWav ready(in, std::move(wav));
  return RunConvert(in, out, options, cancel, cancelledFd, &ready);
}

int RunPlainConvert(const std::string& in, const std::string& out, const GlobalOptions& options,
                    CancelRequest& cancel, int cancelledFd) {
  if (const std::string hint = RateHintFor(in); !hint.empty()) {
    PrintCliError(hint);
  }
  return RunConvert(in, out, options, cancel, cancelledFd);
}

int ConvertOne(const std::string& in, const std::string& out, const GlobalOptions& options,
               const AudioOptions& audio, CancelRequest& cancel, int cancelledFd) {
  return audio.Requested() ? RunPreparedConvert(in, out, options, audio, cancel, cancelledFd)
                           : RunPlainConvert(in, out, options, cancel, cancelledFd);
}

// --into DIR: where one file of many goes. A dump file becomes a WAV file, anything else a voice
// dump, under the input's name: what comes before its last "." (a "." before that would be read
// as the start of the extension, so it becomes "_"). A name an earlier file of the same run took
// goes to NAME-1 and on, never over it.
std::string IntoPath(const std::string& folder, const std::string& in,
                     std::set<std::string>& taken) {
  std::string name = in.substr(FileNameStart(in));
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
    name.erase(dot);
  std::replace(name.begin(), name.end(), '.', '_');
  if (name.empty())
    name = "voice";
  const std::string extension = FileKindOf(in) == FileKind::kDumpFile ? ".wav" : ".fzv";
  std::string path = folder + (folder.ends_with('/') ? "" : "/") + name + extension;
  for (int n = 1; taken.count(path) > 0; ++n)
    path = folder + (folder.ends_with('/') ? "" : "/") + name + "-" + std::to_string(n) + extension;
  taken.insert(path);
  return path;
}

// Each file on its own: one that fails does not stop the others, a signal stops them all.
int ConvertInto(const std::string& folder, const std::vector<std::string>& files,
                const GlobalOptions& options, const AudioOptions& audio, CancelRequest& cancel,
                int cancelledFd) {
  if (!MakeFolderForOutput(folder))
    return kExitFailed;
  std::set<std::string> taken;
  size_t converted = 0;
  std::vector<std::string> failed;
  for (const std::string& in : files) {
    if (cancel.Requested())
      break;
    const std::string out = IntoPath(folder, in, taken);
    // --resample is for the audio files among them: a dump file becomes a WAV file as it is.
    const AudioOptions asItIs;
    const AudioOptions& used = FileKindOf(in) == FileKind::kDumpFile ? asItIs : audio;
    // A voice made of a WAV file leaves the parameter block's bytes past its own as the shared
    // block held them: each file starts from the empty block it would have run alone.
    g_transferBlock = DumpBlock{};
    if (ConvertOne(in, out, options, used, cancel, cancelledFd) == kExitOk) {
      ++converted;
    } else if (!cancel.Requested()) {
      PrintCliError("\"" + in + "\" was not converted");
      failed.push_back(in);
    }
  }
  std::printf("Converted %zu of %zu files into %s", converted, files.size(), folder.c_str());
  if (!failed.empty())
    std::printf("; %zu failed", failed.size());
  std::printf(".\n");
  std::fflush(stdout);
  return failed.empty() && converted == files.size() ? kExitOk : kExitFailed;
}

}  // namespace

CliCommand RegisterConvertCommand(CLI::App& app, GlobalOptions& options) {
  auto* sub = app.add_subcommand(
      "convert",
      "convert a file through the transfer engine (WAV to voice dump and back, old "
      "style to new style)");
  // IN takes every word given, OUT among them: without --into the last one is OUT.
  auto files = std::make_shared<std::vector<std::string>>();
  auto out = std::make_shared<std::string>();
  auto into = std::make_shared<std::string>();
  sub->add_option("IN", *files, "the file to read (with --into, every file to convert)")
      ->required();
  sub->add_option("OUT", *out,
                  "the file to write; its extension follows the dump's kind (not with --into)");
  sub->add_option("--into", *into,
                  "convert each file into the folder DIR: a dump file to a WAV file, a WAV or "
                  "audio file to a voice dump, under the file's own name")
      ->type_name("DIR");
  AddYesOption(*sub, options);
  AddForceOption(*sub, options);
  auto audio = std::make_shared<AudioOptions>();
  AddAudioOptions(sub, *audio);
  return CliCommand(sub, [&options, files, into, audio] {
    if (into->empty() && files->size() < 2)
      throw CLI::RequiredError("OUT");
    if (into->empty() && files->size() > 2)
      throw CLI::ExtrasError(std::vector<std::string>(files->begin() + 2, files->end()));
    // Ctrl+C and kill stop the convert between two pieces, as they stop a Get, and the run ends
    // with the shell's status once the part written is gone.
    CancelRequest cancel;
    SignalCancel signals(cancel);
    const int fd = signals.CancelledFd();
    const int status = into->empty()
                           ? ConvertOne(files->front(), files->back(), options, *audio, cancel, fd)
                           : ConvertInto(*into, *files, options, *audio, cancel, fd);
    if (const int signal = signals.Signal())
      return SignalCancel::ExitStatusFor(signal);
    return status;
  });
}
