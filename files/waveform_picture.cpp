#include "files/waveform_picture.h"

#include "files/waveform_columns.h"

// The picture's columns each take whole runs of a long voice: exactly their own samples.
static_assert(WaveformPeaks::kRuns % kPictureWidth == 0);

namespace {
RgbImage Picture(const std::vector<WaveformStroke>& strokes, int width, int height) {
  RgbImage image(width, height, kWaveformBackgroundRgb);
  if (width <= 0 || height <= 0)
    return image;
  image.FillRect(0, WaveformRow(0, 0, height), width, 1, kWaveformZeroLineRgb);
  for (size_t i = 0; i < strokes.size(); ++i)
    image.FillRect(static_cast<int>(i), strokes[i].top, 1, strokes[i].bottom - strokes[i].top + 1,
                   kWaveformRgb);
  return image;
}
}  // namespace

RgbImage WaveformPicture(const WaveformPeaks& peaks, int width, int height) {
  return Picture(WaveformStrokes(peaks, width, height), width, height);
}

RgbImage WaveformPicture(const std::vector<int16_t>& samples, int width, int height) {
  return Picture(WaveformStrokes(samples, width, height), width, height);
}
