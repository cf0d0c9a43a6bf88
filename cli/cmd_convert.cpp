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
#include "transfer/dump_transfer.h"

namespace {

int RunConvert(const std::string& in, const std::string& out, const GlobalOptions& options,
               SourcePreparer* preparer = nullptr) {
  ConsoleUserInterface ui({in, out, /*waitForEnter=*/!options.yes, options.force});
  // A convert waits for nothing and is not cancelled: nothing asks for it.
  CancelRequest cancel;
  TransferContext context(ui, DefaultSteadyClock(), cancel);
  context.preparer = preparer;

  if (NamesAFolder(out)) {
    PrintCliError(FolderRefusalText(out));
    return kExitFailed;
  }
  CFileEndpoint source(0, context);
  CFileEndpoint destination(1, context);
  // Nothing waits between blocks here: no need for each to be in the file before the next.
  destination.SetWriteBehind(true);
  CDumpTransfer transfer;
  const DumpStatus status = transfer.DoTransfer(&source, &destination, context);
  // A replacement that was not allowed leaves the transfer cancelled, which is not what was asked.
  const bool done = status == DUMP_OK && !ui.Refused();
  if (done && !destination.Path().empty())
    std::printf("wrote %s\n", destination.Path().c_str());
  std::fflush(stdout);
  return done ? kExitOk : kExitFailed;
}

// With --resample: a WAV file out is the prepared samples themselves, streamed; any other name
// gets the voice dump that a Send of them would give.
int RunPreparedConvert(const std::string& in, const std::string& out, const GlobalOptions& options,
                       const AudioOptions& audio) {
  if (NameToWrite(out, kDataTypeVoice).wav)
    return PrepareToWavFile(in, out, audio, options.force);
  std::vector<uint8_t> image;
  if (const int status = PrepareImage(in, audio, image); status != kExitOk)
    return status;
  ReadyWavImage ready(in, std::move(image));
  return RunConvert(in, out, options, &ready);
}

int RunPlainConvert(const std::string& in, const std::string& out, const GlobalOptions& options) {
  if (const std::string hint = RateHintFor(in); !hint.empty()) {
    PrintCliError(hint);
  }
  return RunConvert(in, out, options);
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
    exitStatus = audio->Requested() ? RunPreparedConvert(*in, *out, options, *audio)
                                    : RunPlainConvert(*in, *out, options);
  });
}
