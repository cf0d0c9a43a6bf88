// The picture of tamblo info --picture: a voice's waveform on white with a faint line at zero,
// drawn as the GUI's view draws it (a stroke per pixel column from the lowest to the highest
// sample that falls there), with no window system.
#pragma once

#include <cstdint>
#include <vector>

#include "files/rgb_image.h"
#include "files/waveform_columns.h"

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 200;

constexpr Rgb kWaveformRgb{0x1F, 0x4E, 0x9A};
constexpr Rgb kWaveformZeroLineRgb{0xD8, 0xD8, 0xD8};
// The playhead over a waveform that plays: it must stand out from the waveform's blue.
constexpr Rgb kPlayheadRgb{0xD0, 0x20, 0x20};
constexpr Rgb kWaveformBackgroundRgb{0xFF, 0xFF, 0xFF};

RgbImage WaveformPicture(const WaveformPeaks& peaks, int width, int height);
RgbImage WaveformPicture(const std::vector<int16_t>& samples, int width, int height);
