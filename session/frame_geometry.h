// Where the main window goes: a third of the primary screen each way, in the middle of it.
#pragma once

struct FrameRect {
  int left;
  int top;
  int width;
  int height;
  bool operator==(const FrameRect&) const = default;
};

// The whole window (frame, caption, menu and bars included) for a screen of the given size.
FrameRect MainFrameRect(int screenWidth, int screenHeight);
