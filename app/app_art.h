// The application icon and the toolbar's button images, drawn in res/.
#pragma once

#include <QIcon>
#include <QPixmap>

// The 32 x 32 application icon that the main window and the About box show.
QPixmap AppIconPixmap();
QIcon AppIcon();
// Button `index` (0 Send, 1 Get, 2 About) of the 48 x 15 toolbar strip, 16 x 15 pixels.
QIcon ToolbarButtonIcon(int index);

constexpr int kToolbarButtonWidth = 16;
constexpr int kToolbarButtonHeight = 15;
