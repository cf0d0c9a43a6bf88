#include "platform/midi/midi_error_text.h"

char g_errorText[kErrorTextSize];
