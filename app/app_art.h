// The application icon and the toolbar's button images, drawn in res/.
#pragma once

#include <QIcon>
#include <QPixmap>

// The 32 x 32 application icon that the About box shows.
QPixmap AppIconPixmap();
// The icon of the windows: the installed icon (TAMBLO_APP_ID in the icon theme), or the above.
QIcon AppIcon();
// Button `index` (0 Send, 1 Get, 2 About) of the 48 x 15 toolbar strip, 16 x 15 pixels.
QIcon ToolbarButtonIcon(int index);

constexpr int kToolbarButtonWidth = 16;
constexpr int kToolbarButtonHeight = 15;
