#include "app/waveform_painter.h"

#include <QPainter>

#include "session/waveform_columns.h"

namespace {

int RowOf(int value, const QRect& area) {
  const long long span = area.height() - 1;
  return area.top() + static_cast<int>(((32767LL - value) * span + 32767) / 65535);
}

}  // namespace

void PaintWaveform(QPainter& painter, const QRect& area, const std::vector<int16_t>& samples,
                   const QColor& color) {
  if (area.isEmpty())
    return;
  const std::vector<ColumnExtent> columns = WaveformColumns(samples, area.width());
  for (size_t i = 0; i < columns.size(); ++i) {
    const int top = RowOf(columns[i].max, area);
    const int bottom = RowOf(columns[i].min, area);
    // Whole pixels, so that what is drawn is exactly the column's extent.
    painter.fillRect(area.left() + static_cast<int>(i), top, 1, bottom - top + 1, color);
  }
}

QImage WaveformPicture(const std::vector<int16_t>& samples, const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect area(QPoint(0, 0), size);
  painter.fillRect(area.left(), RowOf(0, area), area.width(), 1, kWaveformZeroLineColor);
  PaintWaveform(painter, area, samples, kWaveformColor);
  return image;
}
