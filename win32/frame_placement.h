// Where the main window goes, for code that includes <windows.h> (whose FrameRect() would hide the
// geometry's type of that name): the whole window's place and size for a screen of the given size.
#pragma once

struct FramePlacement {
  int left;
  int top;
  int width;
  int height;
};

FramePlacement MainFramePlacement(int screenWidth, int screenHeight);
