// A voice's waveform as the view and tamblo info --picture draw it: in each pixel column a stroke
// from the lowest to the highest sample that falls there, the whole voice across the width.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

// The highest sample value (32767) at the top row of `area`, the lowest (-32768) at the bottom.
void PaintWaveform(QPainter& painter, const QRect& area, const std::vector<int16_t>& samples,
                   const QColor& color);

// The picture of tamblo info --picture: the waveform on white, with a faint line at zero.
QImage WaveformPicture(const std::vector<int16_t>& samples, const QSize& size);

// The colours both use.
inline const QColor kWaveformColor{0x1F, 0x4E, 0x9A};
inline const QColor kWaveformZeroLineColor{0xD8, 0xD8, 0xD8};
