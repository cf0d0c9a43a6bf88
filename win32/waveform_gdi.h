// Draws a voice's waveform, its zero line and the playhead into an area of a device context, as
// the main view and the Library window both show it.
#pragma once

#include <windows.h>

#include "files/waveform_columns.h"

// playhead: the fraction of the voice played, or below 0 for none.
void DrawWaveformGdi(HDC dc, const RECT& area, const WaveformPeaks& peaks, double playhead);
