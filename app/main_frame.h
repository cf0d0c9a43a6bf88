// The main window: small, fixed in size, centred on the screen, with the menu, a dockable
// toolbar of three buttons and a status bar of one pane. Its caption is always "tamblo".
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <string>

#include "session/frame_geometry.h"
#include "session/quit_question.h"

class CTambloView;
class QAction;
class QLabel;
class QToolBar;
class QStatusBar;

// What the window is created with: its flags and the whole window's place and size.
struct FrameCreateStruct {
  Qt::WindowFlags flags;
  FrameRect rect;
};

// The window's commands, one action each, in the menu, on the toolbar and on the keys alike. The
// window handles the two View commands, the application the program's own and New, Open, Save
// and Exit; the edit and pane keys reach no handler.
struct FrameActions {
  // The menu's, in menu order.
  QAction* appExit = nullptr;
  QAction* viewToolbar = nullptr;
  QAction* viewStatusBar = nullptr;
  QAction* viewPlay = nullptr;
  QAction* viewStop = nullptr;
  QAction* viewLibrary = nullptr;
  QAction* transferSend = nullptr;
  QAction* transferGet = nullptr;
  QAction* transferArchive = nullptr;
  QAction* transferMidi = nullptr;
  QAction* transferAudio = nullptr;
  QAction* appAbout = nullptr;
  // Reached by keys alone.
  QAction* fileNew = nullptr;
  QAction* fileOpen = nullptr;
  QAction* fileSave = nullptr;
  QAction* editUndo = nullptr;
  QAction* editCut = nullptr;
  QAction* editCopy = nullptr;
  QAction* editPaste = nullptr;
  QAction* nextPane = nullptr;
  QAction* prevPane = nullptr;
};

// What the window asks of the application it belongs to: beside what closing it needs, the Send
// of a file dropped on it.
class FrameOwner : public TransferRunner {
 public:
  // Sends `path` as Send does, the open dialog skipped (a file dropped on the window).
  virtual void SendFile(const std::string& path) = 0;
  // Something plays through the audio output (View > Stop can be given).
  virtual bool IsPlaying() const = 0;

 protected:
  ~FrameOwner() = default;
};

class CMainFrame : public QMainWindow {
 public:
  explicit CMainFrame(FrameOwner& owner);

  // Creates the window: PreCreateWindow, then OnCreate. False when it failed.
  bool LoadFrame();
  virtual bool PreCreateWindow(FrameCreateStruct& cs);
  // 0 when the view, the actions, the toolbar and the status bar were made; -1 otherwise.
  int OnCreate();

  const FrameActions& Actions() const { return m_actions; }
  // The one place that says which commands can be given: none while a transfer runs, every one
  // otherwise, but Stop only while something plays.
  void UpdateActions();

  // What the status bar's pane says when no prompt covers it ("Ready" to begin with).
  void SetStatusText(const std::string& text);
  QString StatusText() const;

  QToolBar* ToolBar() const { return m_wndToolBar; }
  QStatusBar* StatusBar() const { return m_wndStatusBar; }
  CTambloView* View() const { return m_view; }
  const FrameRect& CreatedRect() const { return m_rect; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A file dropped on the window is sent as Send sends one, without the open dialog.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  bool CreateToolBar();
  bool CreateStatusBar();
  // Shows a hidden bar and hides a shown one; the View menu's ticks follow.
  void ToggleBar(QWidget* bar);
  void UpdateBarChecks();
  // Sizes the window so that frame and client together fill the rectangle it was created with.
  void ApplyFrameRect();

  FrameOwner& m_owner;
  QStatusBar* m_wndStatusBar = nullptr;
  QLabel* m_statusPane = nullptr;
  // Asked to close while a transfer runs.
  QuitQuestion m_quitQuestion;
  QToolBar* m_wndToolBar = nullptr;
  CTambloView* m_view = nullptr;
  FrameActions m_actions;
  FrameRect m_rect{};
  QMargins m_appliedMargins{-1, -1, -1, -1};
};
