#include "app/app_art.h"

#include "res/tamblo_icon.xpm"
#include "res/toolbar.xpm"

QPixmap AppIconPixmap() {
  return QPixmap(tamblo_icon_xpm);
}

QIcon AppIcon() {
  return QIcon(AppIconPixmap());
}

QIcon ToolbarButtonIcon(int index) {
  static const QPixmap strip(toolbar_xpm);
  return QIcon(
      strip.copy(index * kToolbarButtonWidth, 0, kToolbarButtonWidth, kToolbarButtonHeight));
}
