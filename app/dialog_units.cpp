#include "app/dialog_units.h"

#include <QFontMetrics>

namespace {

// a * b / c rounded half away from zero, without overflow for dialog-sized values.
int MulDivRounded(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  static const QString kLetters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Rounded average of the 52 letters, the measure dialog units have always been based on.
  const int average = (metrics.horizontalAdvance(kLetters) / 26 + 1) / 2;
  return {average > 0 ? average : 1, metrics.height() > 0 ? metrics.height() : 1};
}

int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units) {
  return MulDivRounded(x, units.averageCharWidth, 4);
}

int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units) {
  return MulDivRounded(y, units.charHeight, 8);
}

QRect DialogRect(int x, int y, int width, int height, const DialogBaseUnits& units) {
  return {DialogUnitsToPixelsX(x, units), DialogUnitsToPixelsY(y, units),
          DialogUnitsToPixelsX(width, units), DialogUnitsToPixelsY(height, units)};
}

QSize DialogSize(int width, int height, const DialogBaseUnits& units) {
  return {DialogUnitsToPixelsX(width, units), DialogUnitsToPixelsY(height, units)};
}
