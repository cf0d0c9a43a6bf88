// The main window: small, fixed in size, centred on the screen, with the menu, a dockable
// toolbar of three buttons and a status bar of one pane. Its caption is always "tamblo".
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <map>
#include <vector>

#include "app/command_target.h"
#include "app/frame_geometry.h"

class CTambloApp;
class CTambloDoc;
class CTambloView;
class QLabel;
class QToolBar;
class QStatusBar;

// What the window is created with: its flags and the whole window's place and size.
struct FrameCreateStruct {
  Qt::WindowFlags flags;
  FrameRect rect;
};

class CMainFrame : public QMainWindow, public CommandTarget {
 public:
  explicit CMainFrame(CTambloApp& app);

  // Creates the window for `document`: PreCreateWindow, then OnCreate. False when it failed.
  bool LoadFrame(CTambloDoc& document);
  virtual bool PreCreateWindow(FrameCreateStruct& cs);
  // 0 when the view, the toolbar and the status bar were made; -1 otherwise.
  int OnCreate(CTambloDoc& document);

  // Routes command `id` along the view, the document, this window and the application.
  bool OnCommand(int id);
  bool OnCmdMsg(int id) override;

  // The one action that carries command `id` (in the menu, on the toolbar, on its keys).
  QAction* CommandAction(int id) const;
  // While a transfer runs, no command can be given.
  void EnableCommands(bool enable);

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
  void OnBarCheck(QWidget* bar, int id);
  void OnViewToolbar();
  void OnViewStatusBar();
  void UpdateBarChecks();
  QAction* MakeAction(int id, const char* text);
  void CreateMenus();
  void CreateAccelerators();
  bool CreateToolBar();
  bool CreateStatusBar();
  // Sizes the window so that frame and client together fill the rectangle it was created with.
  void ApplyFrameRect();

  CTambloApp& m_app;
  QStatusBar* m_wndStatusBar = nullptr;
  QLabel* m_statusPane = nullptr;
  // Set while the question about stopping a running transfer is on the screen.
  bool m_askingToStop = false;
  QToolBar* m_wndToolBar = nullptr;
  CTambloView* m_view = nullptr;
  CTambloDoc* m_document = nullptr;
  std::map<int, QAction*> m_actions;
  FrameRect m_rect{};
  QMargins m_appliedMargins{-1, -1, -1, -1};
};
