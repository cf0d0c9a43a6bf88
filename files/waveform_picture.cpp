#include "files/waveform_picture.h"

#include "files/waveform_columns.h"

RgbImage WaveformPicture(const std::vector<int16_t>& samples, int width, int height) {
  RgbImage image(width, height, kWaveformBackgroundRgb);
  if (width <= 0 || height <= 0)
    return image;
  image.FillRect(0, WaveformRow(0, 0, height), width, 1, kWaveformZeroLineRgb);
  const std::vector<WaveformStroke> strokes = WaveformStrokes(samples, width, height);
  for (size_t i = 0; i < strokes.size(); ++i)
    image.FillRect(static_cast<int>(i), strokes[i].top, 1, strokes[i].bottom - strokes[i].top + 1,
                   kWaveformRgb);
  return image;
}
