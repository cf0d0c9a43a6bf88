#include "app/app_art.h"

#include "res/tamblo_icon.xpm"
#include "res/toolbar.xpm"

QPixmap AppIconPixmap() {
  return QPixmap(tamblo_icon_xpm);
}

QIcon AppIcon() {
  // Installed, the desktop's icon theme holds the icon at every size; from the build folder the
  // drawing above stands in.
  return QIcon::fromTheme(QStringLiteral(TAMBLO_APP_ID), QIcon(AppIconPixmap()));
}

QIcon ToolbarButtonIcon(int index) {
  static const QPixmap strip(toolbar_xpm);
  return QIcon(
      strip.copy(index * kToolbarButtonWidth, 0, kToolbarButtonWidth, kToolbarButtonHeight));
}
