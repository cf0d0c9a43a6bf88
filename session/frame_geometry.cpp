#include "session/frame_geometry.h"

FrameRect MainFrameRect(int screenWidth, int screenHeight) {
  const int height = screenHeight / 3;
  const int width = screenWidth / 3;
  // Centred on a screen taken as three windows wide and high, so the remainders of the divisions
  // leave it at most a pixel off the middle.
  const int top = (3 * height - height) / 2;
  const int left = (3 * width - width) / 2;
  return {left, top, width, height};
}
