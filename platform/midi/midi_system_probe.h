// What `tamblo devices` says when it finds no device at all: which MIDI systems it looked for and
// what it found of each.
#pragma once

#include <string>

// "no ALSA sequencer (/dev/snd/seq) and no JACK server", or what there is of either ("the JACK
// server has no MIDI ports"). Never starts a JACK server and prints nothing itself.
std::string DescribeMissingMidiSystem();
