// tamblo info FILE --picture OUT.png: the view's waveform of a voice, drawn off the screen (no
// display needed) and saved as a PNG file. A build without the GUI links cli/gui_stub.cpp instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 200;

// False with the reason in `error`.
bool SaveWaveformPicture(const std::vector<int16_t>& samples, const std::string& path,
                         std::string& error);
