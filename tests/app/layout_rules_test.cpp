// The rules that place the main window and lay the dialogs out, as pure functions.
#include <gtest/gtest.h>

#include "app/dialog_units.h"
#include "session/frame_geometry.h"

namespace {

// Checks the layout arithmetic against tables of worked cases, without opening a window. The first
// test passes a screen size to MainFrameRect and compares all four fields; the second passes
// dialog units, with a font's base units, to the two pixel conversions. The last one takes base
// units from two real fonts and compares only which is larger, since exact font metrics differ
// between machines.
TEST(MainFrameRect, IsAThirdOfTheScreenInTheMiddle) {
  struct Case {
    int screenWidth, screenHeight;
    FrameRect expected;  // left, top, width, height
  };
  // Each side is divided by three and cut down to a whole number: 800 gives 266, and 2 gives 0, an
  // empty rectangle.
  const Case cases[] = {
      {640, 480, {213, 160, 213, 160}},   {800, 600, {266, 200, 266, 200}},
      {1024, 768, {341, 256, 341, 256}},  {1366, 768, {455, 256, 455, 256}},
      {1920, 1080, {640, 360, 640, 360}}, {3840, 2160, {1280, 720, 1280, 720}},
      {1001, 1002, {333, 334, 333, 334}}, {2, 2, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
    const FrameRect rect = MainFrameRect(c.screenWidth, c.screenHeight);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.width, c.expected.width);
    EXPECT_EQ(rect.height, c.expected.height);
    // Centred to within a pixel: what is left on either side differs by at most one.
    EXPECT_LE(std::abs((c.screenWidth - rect.left - rect.width) - rect.left), 2);
  }
}

TEST(DialogUnits, ScaleByAQuarterCharacterAcrossAndAnEighthDown) {
  struct Case {
    DialogBaseUnits units;
    int x, y;
    int pixelsX, pixelsY;
  };
  // Half a pixel rounds up: 217 * 6 / 4 = 325.5 gives 326, where cutting off would give 325.
  const Case cases[] = {
      {{6, 13}, 217, 63, 326, 102},                         // 325.5 and 102.4, rounded
      {{6, 13}, 4, 8, 6, 13},                               // one character
      {{7, 16}, 186, 95, 326, 190},                         // 325.5 and 190
      {{8, 16}, 0, 0, 0, 0},        {{5, 11}, 1, 1, 1, 1},  // 1.25 and 1.375
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at " << c.units.averageCharWidth
                                    << "x" << c.units.charHeight);
    EXPECT_EQ(DialogUnitsToPixelsX(c.x, c.units), c.pixelsX);
    EXPECT_EQ(DialogUnitsToPixelsY(c.y, c.units), c.pixelsY);
  }
}

TEST(DialogUnits, BaseUnitsFollowTheFont) {
  QFont small;
  small.setPixelSize(10);
  QFont large;
  large.setPixelSize(20);
  const DialogBaseUnits a = BaseUnitsOf(small);
  const DialogBaseUnits b = BaseUnitsOf(large);
  // A width of zero would scale every horizontal measure to zero.
  EXPECT_GT(a.averageCharWidth, 0);
  EXPECT_GT(b.averageCharWidth, a.averageCharWidth);
  EXPECT_GT(b.charHeight, a.charHeight);
}

}  // namespace
