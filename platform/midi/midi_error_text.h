// The one process-wide buffer every MIDI error text is fetched into before it is shown.
#pragma once

constexpr unsigned kErrorTextSize = 256;
extern char g_errorText[kErrorTextSize];
