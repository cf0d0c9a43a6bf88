/*
 * Runs the main window: it builds the toolbar, status bar and view, lays them out, and passes
 * commands, timer ticks and dropped files to m_owner. LoadFrame comes first; the window creation
 * inside it calls WindowProc, which binds the object, and then OnCreate, which makes the three
 * children. Sizing the window and moving or toggling a bar end in RecalcLayout. The status bar
 * alternates between the prompt of the command under the pointer or menu highlight and m_idleText,
 * which is kept so that it can be put back.
 */
#include "win32/main_frame.h"

#include <commctrl.h>
#include <shellapi.h>

#include "platform/clock/cancel_request.h"
#include "platform/files/wide_path.h"
#include "platform/ui/user_interface.h"
#include "win32/frame_placement.h"
#include "win32/resource.h"
#include "win32/win32_user_interface.h"

namespace {

constexpr wchar_t kFrameClass[] = L"CMainFrame";
constexpr DWORD kFrameStyle = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
constexpr UINT kToolbarCommands[] = {ID_TRANSFER_SEND, ID_TRANSFER_GET, ID_APP_ABOUT};

// A command's string is its status-bar prompt, then after a line break its tooltip.
std::string PromptOf(UINT id) {
  const std::string text = ResourceString(id);
  // Without a line break find gives npos and the whole string is the prompt. "Send a file\nSend"
  // gives "Send a file" here and "Send" in TooltipOf.
  return text.substr(0, text.find('\n'));
}

std::string TooltipOf(UINT id) {
  const std::string text = ResourceString(id);
  const size_t lineBreak = text.find('\n');
  return lineBreak == std::string::npos ? "" : text.substr(lineBreak + 1);
}

bool IsVisible(HWND bar) {
  // Reads the bar's own style bit. IsWindowVisible would also ask the parents and say no for a bar
  // that is merely inside a hidden frame.
  return bar && (GetWindowLongW(bar, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

bool CMainFrame::LoadFrame(int showCommand) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszMenuName = MAKEINTRESOURCEW(IDR_MAINFRAME);
  wc.lpszClassName = kFrameClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return false;
  m_accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  // Loaded before the window is created, since OnCreate, which runs inside CreateWindowExW,
  // already puts it in the status bar.
  m_idleText = WidePath(ResourceString(AFX_IDS_IDLEMESSAGE));
  // The whole window, caption, menu and bars included, from the primary screen's size. The
  // caption is the application's title alone, whatever file is open.
  const FramePlacement rect =
      MainFramePlacement(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const std::wstring title = WidePath(ResourceString(AFX_IDS_APP_TITLE));
  m_window = CreateWindowExW(WS_EX_ACCEPTFILES, kFrameClass, title.c_str(), kFrameStyle, rect.left,
                             rect.top, rect.width, rect.height, nullptr, nullptr, instance, this);
  if (!m_window)
    return false;
  ShowWindow(m_window, showCommand);
  UpdateWindow(m_window);
  return true;
}

bool CMainFrame::OnCreate() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The bar and the view trade places when it moves: all of the window is drawn again, or a
  // strip of each is left as it was.
  m_toolBar.emplace(m_window, [this] {
    RecalcLayout();
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  });
  // A false from here reaches Windows as -1 from WM_CREATE; the window is destroyed,
  // CreateWindowExW gives null and LoadFrame returns false.
  if (!m_toolBar->Create(IDB_TOOLBAR, kButtonWidth, kButtonHeight, kToolbarCommands,
                         static_cast<int>(std::size(kToolbarCommands))))
    return false;

  m_statusBar = CreateWindowExW(
      0, STATUSCLASSNAMEW, m_idleText.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_STATUS_BAR)), instance, nullptr);
  if (!m_statusBar)
    return false;
  // One pane that takes the whole width, and no keyboard indicators.
  int parts[] = {-1};
  SendMessageW(m_statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(parts));
  ShowIdleText();
  return m_view.Create(m_window) != nullptr;
}

void CMainFrame::RecalcLayout() {
  RECT client;
  GetClientRect(m_window, &client);
  // The status bar along the whole bottom, the toolbar docked inside what is left (a bar on the
  // left or right side runs down to the status bar), the view in the rest.
  RECT area = client;
  if (IsVisible(m_statusBar)) {
    // The status bar places itself along the frame's bottom on WM_SIZE and ignores the zeros. It
    // has to do so before it is measured. In a client area 400 high with a bar of 20, area.bottom
    // becomes 380.
    SendMessageW(m_statusBar, WM_SIZE, 0, 0);
    RECT bar;
    GetWindowRect(m_statusBar, &bar);
    area.bottom -= bar.bottom - bar.top;
  }
  if (m_toolBar)
    m_toolBar->Layout(area);
  // A minimised frame has an empty client area, so taking off the bars makes the rest negative;
  // such a size is passed as 0.
  if (m_view.Window())
    MoveWindow(m_view.Window(), area.left, area.top,
               area.right > area.left ? area.right - area.left : 0,
               area.bottom > area.top ? area.bottom - area.top : 0, TRUE);
}

void CMainFrame::SetStatusText(const std::string& text) {
  // Replaces the idle text as well as what is on screen, so the message comes back after a prompt
  // has been shown over it.
  m_idleText = WidePath(text);
  ShowIdleText();
}

void CMainFrame::ShowPrompt(UINT id) {
  SendMessageW(m_statusBar, SB_SETTEXTW, 0,
               reinterpret_cast<LPARAM>(WidePath(PromptOf(id)).c_str()));
}

void CMainFrame::ShowIdleText() {
  SendMessageW(m_statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(m_idleText.c_str()));
}

void CMainFrame::ToggleStatusBar() {
  ShowWindow(m_statusBar, IsVisible(m_statusBar) ? SW_HIDE : SW_SHOW);
  // Showing or hiding a child sends the frame no WM_SIZE, so the layout has to be redone by hand.
  RecalcLayout();
}

void CMainFrame::ToggleToolBar() {
  m_toolBar->SetShown(!m_toolBar->Shown());
  RecalcLayout();
}

LRESULT CMainFrame::PlaceToolBar(WPARAM place, LPARAM at) {
  // Screen coordinates are negative on a monitor left of or above the primary one. The casts
  // restore the sign: a low word of 65526 becomes -10.
  const POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  switch (static_cast<ToolBarPlace>(place)) {
    case ToolBarPlace::kTop:
    case ToolBarPlace::kBottom:
    case ToolBarPlace::kLeft:
    case ToolBarPlace::kRight:
      m_toolBar->Dock(static_cast<ToolBarPlace>(place));
      return 1;
    case ToolBarPlace::kFloating:
      m_toolBar->Float(point);
      return 1;
  }
  return 0;
}

void CMainFrame::EnableInput(bool enabled) {
  EnableWindow(m_window, enabled ? TRUE : FALSE);
  // A floating toolbar is in a window of its own, which disabling the frame does not reach, so it
  // is told separately.
  if (m_toolBar)
    m_toolBar->EnableInput(enabled);
}

LRESULT CMainFrame::OnNotify(NMHDR* header) {
  switch (header->code) {
    case TTN_GETDISPINFOW: {
      // The text outlives the call: the tooltip reads it after this returns.
      static std::wstring tip;
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
      tip = WidePath(TooltipOf(static_cast<UINT>(header->idFrom)));
      info->lpszText = tip.data();
      return 0;
    }
    case TBN_HOTITEMCHANGE: {
      auto* hot = reinterpret_cast<NMTBHOTITEM*>(header);
      // When the pointer leaves the bar there is no new item, so idNew must not be read.
      if (hot->dwFlags & HICF_LEAVING)
        ShowIdleText();
      else
        ShowPrompt(static_cast<UINT>(hot->idNew));
      return 0;
    }
    default:
      return 0;
  }
}

void CMainFrame::OnDropFiles(HDROP drop) {
  std::string path;
  // One file, and no transfer running: it is sent.
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    DragQueryFileW(drop, 0, name.data(), length + 1);
    name.resize(length);
    path = Utf8Text(name);
  }
  DragFinish(drop);
  // Several files leave path empty and nothing is sent. path is a copy, so the drop could be
  // released first, whatever the outcome.
  if (!path.empty() && !m_owner.IsTransferRunning())
    m_owner.SendFile(path);
}

void CMainFrame::OnClose() {
  // Both WM_CLOSE and the Exit command come here. WM_CLOSE must not go on to DefWindowProcW, which
  // would destroy the window without asking.
  if (m_quitQuestion.MayClose(m_owner))
    DestroyWindow(m_window);
}

LRESULT CMainFrame::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      if (id == ID_VIEW_TOOLBAR)
        ToggleToolBar();
      else if (id == ID_VIEW_STATUS_BAR)
        ToggleStatusBar();
      else if (id == ID_APP_EXIT)
        OnClose();
      else
        m_owner.OnCommand(id);
      return 0;
    }
    case WM_INITMENUPOPUP: {
      const HMENU menu = reinterpret_cast<HMENU>(wParam);
      // The marks are set afresh as a menu opens, so no other code has to keep them current. A
      // popup without these commands is left unchanged.
      CheckMenuItem(menu, ID_VIEW_TOOLBAR, m_toolBar->Shown() ? MF_CHECKED : MF_UNCHECKED);
      CheckMenuItem(menu, ID_VIEW_STATUS_BAR, IsVisible(m_statusBar) ? MF_CHECKED : MF_UNCHECKED);
      EnableMenuItem(menu, ID_VIEW_STOP, m_owner.IsPlaying() ? MF_ENABLED : MF_GRAYED);
      return 0;
    }
    case WM_TIMER:
      if (wParam == IDT_PLAYBACK)
        m_owner.OnPlaybackTick();
      return 0;
    case WM_MENUSELECT: {
      // The highlighted item's prompt; the idle text once the menu closes.
      const UINT flags = HIWORD(wParam);
      // A closed menu is reported as flags 0xFFFF with a null handle. This test must come first,
      // since 0xFFFF also contains the popup and separator bits.
      if (flags == 0xFFFF && lParam == 0)
        ShowIdleText();
      else if (!(flags & (MF_POPUP | MF_SEPARATOR)))
        ShowPrompt(LOWORD(wParam));
      else
        SendMessageW(m_statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
      return 0;
    }
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case kPlaceToolBarMessage:
      return PlaceToolBar(wParam, lParam);
    case kDropToolBarMessage:
      m_toolBar->DropAt(
          POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 1;
    case kToolBarPlaceMessage:
      return static_cast<LRESULT>(m_toolBar->Place());
    case WM_DESTROY:
      m_window = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CMainFrame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // OnCreate needs m_window as the parent of the bars, and it runs before CreateWindowExW has
    // returned the handle.
    self->m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CMainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || !self->m_window)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}
