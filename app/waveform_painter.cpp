#include "app/waveform_painter.h"

#include <QPainter>

#include "files/waveform_columns.h"

void PaintWaveform(QPainter& painter, const QRect& area, const std::vector<int16_t>& samples,
                   const QColor& color) {
  if (area.isEmpty())
    return;
  const std::vector<ColumnExtent> columns = WaveformColumns(samples, area.width());
  for (size_t i = 0; i < columns.size(); ++i) {
    const int top = WaveformRow(columns[i].max, area.top(), area.height());
    const int bottom = WaveformRow(columns[i].min, area.top(), area.height());
    // Whole pixels, so that what is drawn is exactly the column's extent.
    painter.fillRect(area.left() + static_cast<int>(i), top, 1, bottom - top + 1, color);
  }
}
