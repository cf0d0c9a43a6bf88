// The main window's own messages: where its toolbar goes, as the end of a drag puts it. A drag
// with the mouse ends in the same calls, so a program that drives the window (its tests) moves
// the toolbar through these.
#pragma once

#include <windows.h>

// Where the toolbar is: docked along a side of the frame, or floating in a window of its own.
enum class ToolBarPlace : int { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kFloating = 4 };

// wParam: a ToolBarPlace; lParam: for kFloating, the screen point (MAKELPARAM(x, y)) the
// floating window's caption goes to. Returns 1 when the toolbar went there.
inline constexpr UINT kPlaceToolBarMessage = WM_APP + 0x100;
// lParam: a screen point (MAKELPARAM(x, y)). Does what releasing a drag of the toolbar there
// does. Returns 1.
inline constexpr UINT kDropToolBarMessage = WM_APP + 0x101;
// Returns the toolbar's ToolBarPlace.
inline constexpr UINT kToolBarPlaceMessage = WM_APP + 0x102;
