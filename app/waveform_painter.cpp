#include "app/waveform_painter.h"

#include <QPainter>

#include "session/waveform_columns.h"

void PaintWaveform(QPainter& painter, const QRect& area, const std::vector<int16_t>& samples,
                   const QColor& color) {
  if (area.isEmpty())
    return;
  const std::vector<WaveformStroke> strokes = WaveformStrokes(samples, area.width(), area.height());
  for (size_t i = 0; i < strokes.size(); ++i) {
    // Whole pixels, so that what is drawn is exactly the column's extent.
    painter.fillRect(area.left() + static_cast<int>(i), area.top() + strokes[i].top, 1,
                     strokes[i].bottom - strokes[i].top + 1, color);
  }
}

QImage WaveformPicture(const std::vector<int16_t>& samples, const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect area(QPoint(0, 0), size);
  painter.fillRect(area.left(), area.top() + WaveformRow(0, area.height()), area.width(), 1,
                   kWaveformZeroLineColor);
  PaintWaveform(painter, area, samples, kWaveformColor);
  return image;
}
