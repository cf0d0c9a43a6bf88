// tamblo convert IN OUT: one transfer from a file to a file, under the naming rules of a Get.
#include <cstdio>
#include <string>

#include "cli/audio_options.h"
#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/console_ui.h"
#include "files/file_endpoint.h"
#include "files/file_naming.h"
#include "files/path_checks.h"
#include "files/prepared_source.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/console/signal_cancel.h"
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

  // A folder of the name written is refused by the destination, once the kind is known.
  if (HasTheFormOfAFolder(out)) {
    PrintCliError(FolderRefusalText(out));
    return kExitFailed;
  }
  bool done = false;
  std::string kept;
  {
    CFileEndpoint source(0, context);
    CFileEndpoint destination(1, context);
    // Nothing waits between blocks here: no need for each to be in the file before the next.
    destination.SetWriteBehind(true);
    CDumpTransfer transfer;
    const DumpStatus status = transfer.DoTransfer(&source, &destination, context);
    // A replacement that was not allowed leaves the transfer cancelled, which is not what was
    // asked.
    done = status == DUMP_OK && !ui.Refused();
    if (done && !destination.Path().empty())
      std::printf("wrote %s\n", destination.Path().c_str());
    std::fflush(stdout);
    kept = destination.KeptPartialPath();
  }
  // Stopped by a signal or failed: the input is still there to convert again, so the part
  // written goes, and the last line says so.
  if (!done && !kept.empty())
    RemoveFile(kept);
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
  std::vector<uint8_t> image;
  if (const int status = PrepareImage(in, audio, image, &cancel); status != kExitOk)
    return status;
  ReadyWavImage ready(in, std::move(image));
  return RunConvert(in, out, options, cancel, cancelledFd, &ready);
}

int RunPlainConvert(const std::string& in, const std::string& out, const GlobalOptions& options,
                    CancelRequest& cancel, int cancelledFd) {
  if (const std::string hint = RateHintFor(in); !hint.empty()) {
    PrintCliError(hint);
  }
  return RunConvert(in, out, options, cancel, cancelledFd);
}

}  // namespace

void RegisterConvertCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
  auto* sub = app.add_subcommand(
      "convert",
      "convert a file through the transfer engine (WAV to voice dump and back, old "
      "style to new style)");
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  sub->add_option("IN", *in, "the file to read")->required();
  sub->add_option("OUT", *out, "the file to write; its extension follows the dump's kind")
      ->required();
  AddYesOption(*sub, options);
  AddForceOption(*sub, options);
  auto audio = std::make_shared<AudioOptions>();
  AddAudioOptions(sub, *audio);
  sub->callback([&exitStatus, &options, in, out, audio] {
    // Ctrl+C and kill stop the convert between two pieces, as they stop a Get, and the run ends
    // with the shell's status once the part written is gone.
    CancelRequest cancel;
    SignalCancel signals(cancel);
    const int fd = signals.CancelledFd();
    exitStatus = audio->Requested() ? RunPreparedConvert(*in, *out, options, *audio, cancel, fd)
                                    : RunPlainConvert(*in, *out, options, cancel, fd);
    if (const int signal = signals.Signal())
      exitStatus = SignalCancel::ExitStatusFor(signal);
  });
}
