/*
 * Paints an area back to front with solid rectangles: the zero line, the waveform's one-pixel
 * columns over it, then the playhead on top.
 */
#include "win32/waveform_gdi.h"

#include "files/waveform_picture.h"

namespace {

COLORREF ColorOf(const Rgb& rgb) {
  return RGB(rgb.r, rgb.g, rgb.b);
}

// With ETO_OPAQUE and no text, ExtTextOutW just fills the rectangle in the background colour, so
// no brush is needed; `dc` keeps that colour afterwards.
void FillColumn(HDC dc, int left, int top, int width, int height, COLORREF color) {
  const RECT rect{left, top, left + width, top + height};
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

void DrawWaveformGdi(HDC dc, const RECT& area, const WaveformPeaks& peaks, double playhead) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width < 1 || height < 1)
    return;
  // Redrawn from the peaks at every size: the whole voice always fits.
  FillColumn(dc, area.left, area.top + height / 2, width, 1, ColorOf(kWaveformZeroLineRgb));
  const std::vector<WaveformStroke> strokes = WaveformStrokes(peaks, width, height);
  // A stroke's bottom row is inclusive: top 4 and bottom 4 fill one pixel.
  for (size_t i = 0; i < strokes.size(); ++i)
    FillColumn(dc, area.left + static_cast<int>(i), area.top + strokes[i].top, 1,
               strokes[i].bottom - strokes[i].top + 1, ColorOf(kWaveformRgb));
  if (playhead >= 0.0) {
    // Adding 0.5 rounds to the nearest column: at width 101, 0.256 gives 25.6, so column 26.
    const int x = area.left + static_cast<int>(playhead * (width - 1) + 0.5);
    FillColumn(dc, x, area.top, 2, height, ColorOf(kPlayheadRgb));
  }
}
