#include "files/channels_text.h"

std::string ChannelsText(int32_t channels) {
  if (channels == 1)
    return "mono";
  if (channels == 2)
    return "stereo";
  return std::to_string(channels) + " channels";
}
