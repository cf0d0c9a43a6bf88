// The main window: a third of the screen each way in its middle, not resizable, with the menu
// and keys of IDR_MAINFRAME, a toolbar of three buttons with tooltips that docks on any side or
// floats, a one-pane status bar that shows the command prompts, and the view between them. It
// takes a dropped file for a Send.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>

#include "session/quit_question.h"
#include "win32/dock_toolbar.h"
#include "win32/tamblo_view.h"

// What the frame asks of the application it belongs to: beside what closing it needs, its
// commands and the Send of a file dropped on it.
class FrameOwner : public TransferRunner {
 public:
  virtual void OnCommand(UINT id) = 0;
  virtual void SendFile(const std::string& path) = 0;
  // Something plays through the audio output (View > Stop can be given), and the playback
  // timer's tick while it does.
  virtual bool IsPlaying() const = 0;
  virtual void OnPlaybackTick() = 0;

 protected:
  ~FrameOwner() = default;
};

class CMainFrame {
 public:
  explicit CMainFrame(FrameOwner& owner) : m_owner(owner) {}
  // Makes and shows the window. False when it or one of its bars could not be made.
  bool LoadFrame(int showCommand);
  HWND Window() const { return m_window; }
  HACCEL Accelerators() const { return m_accelerators; }
  CTambloView& View() { return m_view; }
  // Null before the window is made.
  DockToolBar* ToolBar() { return m_toolBar ? &*m_toolBar : nullptr; }
  // The status bar's text when no prompt covers it (what the last transfer did).
  void SetStatusText(const std::string& text);
  // The window takes no input while a transfer runs; closing it then asks first.
  void EnableInput(bool enabled);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnCreate();
  void RecalcLayout();
  void ShowPrompt(UINT id);
  void ShowIdleText();
  void ToggleStatusBar();
  void ToggleToolBar();
  LRESULT PlaceToolBar(WPARAM place, LPARAM at);
  LRESULT OnNotify(NMHDR* header);
  void OnDropFiles(HDROP drop);
  void OnClose();

  FrameOwner& m_owner;
  HWND m_window = nullptr;
  std::optional<DockToolBar> m_toolBar;
  HWND m_statusBar = nullptr;
  HACCEL m_accelerators = nullptr;
  CTambloView m_view;
  std::wstring m_idleText;
  // Asked to close while a transfer runs.
  QuitQuestion m_quitQuestion;
};
