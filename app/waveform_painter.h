// A voice's waveform as the view draws it: in each pixel column a stroke from the lowest to the
// highest sample that falls there, the whole voice across the width. tamblo info --picture draws
// the same with files/waveform_picture.h, in the same colours.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>
#include <vector>

#include "files/waveform_picture.h"

class QPainter;

// The highest sample value (32767) at the top row of `area`, the lowest (-32768) at the bottom.
void PaintWaveform(QPainter& painter, const QRect& area, const WaveformPeaks& peaks,
                   const QColor& color);

inline const QColor kWaveformColor{kWaveformRgb.r, kWaveformRgb.g, kWaveformRgb.b};
inline const QColor kWaveformZeroLineColor{kWaveformZeroLineRgb.r, kWaveformZeroLineRgb.g,
                                           kWaveformZeroLineRgb.b};
