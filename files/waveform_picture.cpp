#include "files/waveform_picture.h"

#include "files/waveform_columns.h"

int WaveformRow(int value, int top, int height) {
  const long long span = height - 1;
  return top + static_cast<int>(((32767LL - value) * span + 32767) / 65535);
}

RgbImage WaveformPicture(const std::vector<int16_t>& samples, int width, int height) {
  RgbImage image(width, height, kWaveformBackgroundRgb);
  if (width <= 0 || height <= 0)
    return image;
  image.FillRect(0, WaveformRow(0, 0, height), width, 1, kWaveformZeroLineRgb);
  const std::vector<ColumnExtent> columns = WaveformColumns(samples, width);
  for (size_t i = 0; i < columns.size(); ++i) {
    const int top = WaveformRow(columns[i].max, 0, height);
    const int bottom = WaveformRow(columns[i].min, 0, height);
    image.FillRect(static_cast<int>(i), top, 1, bottom - top + 1, kWaveformRgb);
  }
  return image;
}
