#include "app/waveform_painter.h"

#include <QPainter>

#include "files/waveform_columns.h"

void PaintWaveform(QPainter& painter, const QRect& area, const WaveformPeaks& peaks,
                   const QColor& color) {
  if (area.isEmpty())
    return;
  const std::vector<WaveformStroke> strokes = WaveformStrokes(peaks, area.width(), area.height());
  for (size_t i = 0; i < strokes.size(); ++i) {
    // Whole pixels, so that what is drawn is exactly the column's extent.
    painter.fillRect(area.left() + static_cast<int>(i), area.top() + strokes[i].top, 1,
                     strokes[i].bottom - strokes[i].top + 1, color);
  }
}
