// Whether a MIDI system can be there at all, found by looking at the places it makes for its
// clients, with no MIDI library: a command that finds none needs neither RtMidi, libjack nor
// libasound.
#pragma once

#include <string>

// The ALSA sequencer's device.
inline constexpr const char* kAlsaSequencerPath = "/dev/snd/seq";

bool AlsaSequencerDeviceThere();

// False when no JACK server can be running for this user and server name: none of the places a
// server makes for its clients to reach it is there (jackd 2's socket, jackd 1's folder,
// PipeWire's socket). True whenever JACK_PROMISCUOUS_SERVER is set: such a server cannot be
// ruled out by looking.
bool JackServerMayRun();

// "no ALSA sequencer (/dev/snd/seq) and no JACK server", or what there is of either.
std::string MissingMidiSystemText(bool alsa, bool jack);
