// An in-process MIDI cable between the program and the simulated sampler.
#pragma once

#include "platform/midi/midi_services.h"
