// The main window's toolbar as a bar that docks along any of the frame's four sides or floats in
// a small tool window of its own: a grip to drag it by while docked, a caption while floating.
// Dropped near an edge of the frame it docks there; anywhere else it floats.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "win32/frame_messages.h"

class DockToolBar {
 public:
  // The frame takes the bar's commands and notifications (tooltips, the hot button), and is told
  // through `changed` whenever the room the docked bar takes has changed, to lay itself out.
  DockToolBar(HWND frame, std::function<void()> changed);
  DockToolBar(const DockToolBar&) = delete;
  DockToolBar& operator=(const DockToolBar&) = delete;

  // Makes the toolbar control with the buttons of `commands` (images 0, 1, ... of the bitmap
  // resource `bitmap`, each `imageWidth` x `imageHeight`), docked along the top. False when a
  // window or the bitmap could not be made.
  bool Create(UINT bitmap, int imageWidth, int imageHeight, const UINT* commands, int count);

  ToolBarPlace Place() const { return m_place; }
  bool Shown() const { return m_shown; }
  void SetShown(bool shown);
  // Where a drag ends: docked along a side, or floating with the caption of its window at `at`
  // (screen coordinates).
  void Dock(ToolBarPlace side);
  void Float(POINT at);
  // What releasing a drag at `at` (screen coordinates) does: docked on the side whose edge is
  // near, floating there otherwise.
  void DropAt(POINT at);
  // The docked bar takes its room from `area` (the frame's client coordinates, the status bar
  // already taken off) and is placed there. Nothing is taken while it floats or is hidden.
  void Layout(RECT& area);
  // The floating window takes no input while the frame takes none.
  void EnableInput(bool enabled);

  HWND ToolBar() const { return m_toolBar; }
  HWND FloatingWindow() const { return m_floating; }

 private:
  static LRESULT CALLBACK BandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK FloatProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnBand(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnFloat(UINT message, WPARAM wParam, LPARAM lParam);
  bool Vertical() const {
    return m_place == ToolBarPlace::kLeft || m_place == ToolBarPlace::kRight;
  }
  // One button a row when docked on a side, all in one row otherwise; the size they then take.
  bool Arrange();
  void PlaceToolBarInBand();
  RECT GripRect() const;
  void DrawGrip(HDC dc) const;
  // The frame's client area less the status bar, in screen coordinates: the edges a drop
  // docks at.
  RECT DockArea() const;
  void BeginDrag();

  HWND m_frame;
  std::function<void()> m_changed;
  // The band holds the toolbar control and draws the grip; it is a child of the frame while
  // docked and of the floating window while floating.
  HWND m_band = nullptr;
  HWND m_toolBar = nullptr;
  HWND m_floating = nullptr;
  ToolBarPlace m_place = ToolBarPlace::kTop;
  // Where a double click on the floating window's caption docks it again.
  ToolBarPlace m_lastDocked = ToolBarPlace::kTop;
  bool m_shown = true;
  std::vector<UINT> m_commands;
  SIZE m_size{};  // the buttons' extent in the current arrangement
};
