/*
 * Wraps one playback engine, which may be null, and remembers how its last playback ended. A play
 * call stops what runs, resolves the device, starts the engine and takes its facts, from which the
 * text methods build their lines. m_playing stays true until Stop() or Poll() clears it, so the
 * owner must keep calling Poll() to notice an end and have the engine stopped.
 */
#include "session/playback_control.h"

#include <cstdio>

#include "audio/prepare_options.h"
#include "platform/profile/profile.h"
#include "settings/device_choice.h"
#include "settings/device_selection.h"

namespace {

std::string ChannelsText(int channels) {
  if (channels == 1)
    return "mono";
  if (channels == 2)
    return "stereo";
  return std::to_string(channels) + " channels";
}

}  // namespace

std::string StoredAudioOutput(Profile* profile) {
  return profile ? profile->GetProfileString(kProfileSection, kProfileAudioOutName, "") : "";
}

bool StoreAudioOutput(Profile* profile, const std::string& name) {
  return profile && profile->WriteProfileString(kProfileSection, kProfileAudioOutName, name);
}

PlaybackControl::PlaybackControl(std::unique_ptr<PlaybackEngine> engine)
    : m_engine(std::move(engine)) {}

PlaybackControl::~PlaybackControl() {
  if (m_engine)
    m_engine->Stop();
}

std::vector<AudioDevice> PlaybackControl::Devices() {
  return m_engine ? m_engine->Devices() : std::vector<AudioDevice>{};
}

std::string PlaybackControl::SystemName() {
  return m_engine ? m_engine->SystemName() : "";
}

WakeSignal& PlaybackControl::Changed() {
  return m_engine ? m_engine->Changed() : m_noChanges;
}

PlayState PlaybackControl::PlayerState() const {
  return m_engine ? m_engine->State() : PlayState::kIdle;
}

double PlaybackControl::Position() const {
  return m_engine ? m_engine->Position() : 0.0;
}

uint64_t PlaybackControl::Underruns() const {
  return m_engine ? m_engine->Underruns() : 0;
}

// Turns m_wanted into an index, with -1 for the system's default when no device is named. Without
// an engine the list is empty and this fails, so the play methods never reach a null m_engine.
bool PlaybackControl::DeviceIndex(int& index, std::string& error) {
  const std::vector<AudioDevice> devices = Devices();
  if (devices.empty()) {
    error = kNoAudioOutputText;
    return false;
  }
  index = -1;
  if (m_wanted.empty())
    return true;
  std::vector<std::string> names;
  for (const AudioDevice& device : devices)
    names.push_back(device.name);
  int16_t chosen = 0;
  if (!ChooseDevice(names, m_wanted, "output", chosen, error, "audio"))
    return false;
  index = chosen;
  return true;
}

bool PlaybackControl::Started(bool ok, std::string& error) {
  if (!ok) {
    // The engine's wording is swapped for the shared text by exact comparison; worded differently,
    // it would reach the user as it is.
    if (error == "there is no audio output device")
      error = kNoAudioOutputText;
    return false;
  }
  // Taken only on success: after a failed start the facts of the previous playback remain.
  m_facts = m_engine->Facts();
  m_playing = true;
  return true;
}

bool PlaybackControl::PlayFile(const std::string& path, double fromSeconds, std::string& error) {
  Stop();
  // Must come after Stop(), which records kStopped when it interrupts a playback; the new one
  // would otherwise begin with that end.
  m_end = PlaybackEnd::kNone;
  m_problem.clear();
  int index = -1;
  if (!DeviceIndex(index, error))
    return false;
  return Started(m_engine->PlayFile(path, fromSeconds, index, error), error);
}

bool PlaybackControl::PlayPreparedVoice(const std::string& path, const PrepareOptions& options,
                                        std::string& error) {
  Stop();
  m_end = PlaybackEnd::kNone;
  m_problem.clear();
  int index = -1;
  if (!DeviceIndex(index, error))
    return false;
  return Started(m_engine->PlayPreparedVoice(path, options, index, error), error);
}

void PlaybackControl::Stop() {
  // Returning here keeps an end that Poll() has already recorded, such as kGone, from becoming
  // kStopped.
  if (!m_playing)
    return;
  m_engine->Stop();
  m_playing = false;
  m_end = PlaybackEnd::kStopped;
}

bool PlaybackControl::Poll() {
  if (!m_playing)
    return false;
  const PlayState state = m_engine->State();
  if (state == PlayState::kPlaying)
    return true;
  // Copied before the engine is stopped, while it still describes this playback.
  m_problem = m_engine->Problem();
  m_engine->Stop();
  m_playing = false;
  // An idle engine counts as stopped; a state not named here counts as failed.
  m_end = state == PlayState::kEnded  ? PlaybackEnd::kEnded
          : state == PlayState::kGone ? PlaybackEnd::kGone
          : state == PlayState::kIdle ? PlaybackEnd::kStopped
                                      : PlaybackEnd::kFailed;
  return false;
}

std::string PlaybackControl::WhatPlaysText() const {
  return m_facts.name + ": " + m_facts.kind + ", " + std::to_string(m_facts.rate) + " Hz " +
         ChannelsText(m_facts.channels) + ", " + SecondsText(m_facts.Seconds());
}

std::string PlaybackControl::PlayingOnText() const {
  return "playing on " + m_engine->DeviceName() + " at " + std::to_string(m_engine->OutputRate()) +
         " Hz";
}

std::string PlaybackControl::DeviceName() const {
  return m_engine ? m_engine->DeviceName() : "";
}

std::string PlaybackControl::ProgressText() const {
  return SecondsText(Position()) + " of " + SecondsText(Length());
}

std::string PlaybackControl::StatusText() const {
  return "Playing " + m_facts.name + " (" + m_facts.kind + ", " + std::to_string(m_facts.rate) +
         " Hz), " + ProgressText();
}

double PlaybackControl::PlayheadFraction() const {
  const double length = Length();
  // 0.73 s of 1.46 s gives 0.5. A position past the length is held at 1, and a length of zero
  // gives 0 without dividing.
  return length > 0 ? std::min(1.0, Position() / length) : 0.0;
}
