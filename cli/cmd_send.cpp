#include <cstdio>

#include "cli/audio_options.h"
#include "cli/command_options.h"
#include "cli/command_session.h"
#include "cli/commands.h"
#include "cli/transfer_command.h"
#include "files/prepared_source.h"
#include "transfer/dump_transfer.h"

namespace {

int RunSend(const GlobalOptions& options, const AudioOptions& audio, const std::string& file) {
  if (!audio.Requested()) {
    if (const std::string hint = RateHintFor(file); !hint.empty()) {
      PrintCliError(hint);
    }
    return RunTransferCommand(options, kDirectionSend, file);
  }
  // Read and prepared before any device opens or the user is asked to set the sampler.
  std::shared_ptr<PreparedWav> wav;
  if (const int status = PrepareVoiceFile(file, audio, wav); status != kExitOk)
    return status;
  ReadyWav ready(file, std::move(wav));
  return RunTransferCommand(options, kDirectionSend, file, &ready);
}

}  // namespace

CliCommand RegisterSendCommand(CLI::App& app, GlobalOptions& options) {
  auto* sub = app.add_subcommand("send", "send a dump file or a WAV file to the sampler");
  auto file = std::make_shared<std::string>();
  auto audio = std::make_shared<AudioOptions>();
  sub->add_option("FILE", *file,
                  "a dump file (.fzf, .fzv, .fzb, .fze) or a mono 8- or 16-bit WAV; with "
                  "--resample, any audio file")
      ->required();
  AddDeviceOptions(*sub, options);
  AddYesOption(*sub, options);
  AddForceOption(*sub, options);
  AddSimulatorOptions(*sub, options, SimulatorUse::kTransfer);
  AddLogOption(*sub, options);
  AddAudioOptions(sub, *audio);
  return CliCommand(sub, [&options, file, audio] { return RunSend(options, *audio, *file); });
}
