// Dialog layouts are given in dialog units; this turns them into pixels with the metrics of the
// dialog's font: a horizontal unit is a quarter of the average character width, a vertical unit
// an eighth of the character height.
#pragma once

#include <QFont>
#include <QRect>

struct DialogBaseUnits {
  int averageCharWidth;
  int charHeight;
};

// The average width of the 52 letters and the line height of `font`.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Dialog units to pixels, rounded to the nearest pixel.
int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units);
int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units);
QRect DialogRect(int x, int y, int width, int height, const DialogBaseUnits& units);
QSize DialogSize(int width, int height, const DialogBaseUnits& units);
