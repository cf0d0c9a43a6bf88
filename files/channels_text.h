// How the program's texts name a number of channels, for WAV files and any other audio alike.
#pragma once

#include <cstdint>
#include <string>

// "stereo", "mono", "6 channels".
std::string ChannelsText(int32_t channels);
