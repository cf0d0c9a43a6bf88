/*
 * Holds the chosen device indices, constant-initialised before any dynamic initialiser can read
 * them.
 */
#include "platform/midi/chosen_devices.h"

int16_t g_nMidiInDev = 1;
int16_t g_nMidiOutDev = 1;
