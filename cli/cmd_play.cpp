// tamblo play FILE: a dump file, a voice stored as WAV or any audio file through the computer's
// audio output. It says what plays and on which device, shows where it is at a terminal, and
// ends by itself at the end of the sound; Ctrl+C stops it at once.
#include <cstdio>
#include <memory>
#include <string>

#include "cli/command_session.h"
#include "cli/commands.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/console/console_input.h"
#include "platform/console/signal_cancel.h"
#include "platform/system/system_services.h"
#include "playback/system_playback.h"
#include "session/playback_control.h"

namespace {

struct PlayOptions {
  std::string file;
  double from = 0.0;
  std::string audioOut;  // --audio-out NAME|INDEX
};

// How often the progress line is drawn; a signal or the end wakes the wait at once.
constexpr uint64_t kProgressMs = 100;

int RunPlay(const PlayOptions& play) {
  std::string error;
  SystemServices* system = GetSystemServices(error);
  if (!system) {
    PrintCliError(error);
    return kExitFailed;
  }
  std::string device = play.audioOut;
  if (device.empty()) {
    const std::unique_ptr<Profile> profile = system->CreateUserProfile();
    device = StoredAudioOutput(profile.get());
  }

  SteadyClock& clock = DefaultSteadyClock();
  CancelRequest cancel;
  SignalCancel signals(cancel);
  std::unique_ptr<PlaybackEngine> engine = CreateSystemPlayback(clock, error);
  if (!engine) {
    PrintCliError(error);
    return kExitFailed;
  }
  // What cannot be played is refused before a device is opened.
  PlaybackControl control(std::move(engine));
  control.SetDevice(device);
  if (!control.PlayFile(play.file, play.from, error)) {
    PrintCliError(error);
    return kExitFailed;
  }
  std::printf("%s\n", control.WhatPlaysText().c_str());
  if (!control.NoteText().empty())
    std::printf("%s\n", control.NoteText().c_str());
  std::printf("%s\n", control.PlayingOnText().c_str());
  std::fflush(stdout);

  const bool progress = IsTerminal(stderr);
  while (control.Poll() && !cancel.Requested()) {
    if (progress) {
      std::fprintf(stderr, "\r%s   ", control.ProgressText().c_str());
      std::fflush(stderr);
    }
    clock.WaitUntil(
        control.Changed(), [&control] { return control.PlayerState() != PlayState::kPlaying; },
        clock.NowMs() + kProgressMs, &cancel);
  }
  if (progress) {
    std::fprintf(stderr, "\r%s\n", control.ProgressText().c_str());
    std::fflush(stderr);
  }
  if (cancel.Requested()) {
    control.Stop();
    return SignalCancel::ExitStatusFor(signals.Signal() ? signals.Signal() : 2);
  }
  switch (control.End()) {
    case PlaybackEnd::kEnded:
      if (!control.Problem().empty())
        PrintCliError("\"" + play.file + "\": " + control.Problem());
      return kExitOk;
    case PlaybackEnd::kGone:
      PrintCliError("the audio output \"" + control.DeviceName() + "\" went away while it played");
      return kExitFailed;
    default:
      PrintCliError(control.Problem().empty() ? "playback stopped" : control.Problem());
      return kExitFailed;
  }
}

}  // namespace

CliCommand RegisterPlayCommand(CLI::App& app, GlobalOptions&) {
  auto* sub = app.add_subcommand(
      "play", "play a dump file, a WAV file or any audio file through the computer's audio output");
  auto play = std::make_shared<PlayOptions>();
  sub->add_option("FILE", play->file, "the file to play")->required();
  sub->add_option("--from", play->from, "start this many seconds into the sound")
      ->type_name("SECONDS")
      ->check(CLI::NonNegativeNumber);
  sub->add_option("--audio-out", play->audioOut,
                  "the output device for this run, by index or a unique part of its name (see "
                  "tamblo devices --audio); over JACK the client whose input ports it plays into")
      ->type_name("NAME|INDEX");
  return CliCommand(sub, [play] { return RunPlay(*play); });
}
