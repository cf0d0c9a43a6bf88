/*
 * Hands on the rectangle that MainFrameRect computes, field by field and unchanged.
 */
#include "win32/frame_placement.h"

#include "session/frame_geometry.h"

FramePlacement MainFramePlacement(int screenWidth, int screenHeight) {
  const FrameRect rect = MainFrameRect(screenWidth, screenHeight);
  return {rect.left, rect.top, rect.width, rect.height};
}
