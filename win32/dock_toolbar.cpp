#include "win32/dock_toolbar.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "win32/resource.h"

namespace {

constexpr wchar_t kBandClass[] = L"ToolBarDock";
constexpr wchar_t kFloatClass[] = L"ToolBarFloat";
// Room around the buttons, and the grip's depth along the bar.
constexpr int kMargin = 2;
constexpr int kGrip = 8;
// How near an edge of the frame's client area a drop docks the bar there.
constexpr int kDockZone = 24;
// Where the pointer holds a floating window: a little into its caption.
constexpr int kHoldX = 16;

ATOM Register(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  const ATOM atom = RegisterClassExW(&wc);
  return atom || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

template <typename Self>
Self* Attach(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Self*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  return reinterpret_cast<Self*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

constexpr DWORD kFloatStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFloatExStyle = WS_EX_TOOLWINDOW;

int HoldY() {
  return GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2;
}

// Wide enough for the caption's text and its close button.
int CaptionWidth(HWND floating) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  wchar_t title[64] = {};
  const int length = GetWindowTextW(floating, title, 64);
  SIZE text{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    const HFONT font = CreateFontIndirectW(&metrics.lfSmCaptionFont);
    const HDC dc = GetDC(floating);
    const HGDIOBJ before = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, title, length, &text);
    SelectObject(dc, before);
    ReleaseDC(floating, dc);
    DeleteObject(font);
  }
  return text.cx + 2 * GetSystemMetrics(SM_CXSMSIZE) + 4 * GetSystemMetrics(SM_CXFIXEDFRAME);
}

}  // namespace

DockToolBar::DockToolBar(HWND frame, std::function<void()> changed)
    : m_frame(frame), m_changed(std::move(changed)) {}

bool DockToolBar::Create(UINT bitmap, int imageWidth, int imageHeight, const UINT* commands,
                         int count) {
  static const bool registered = Register(kBandClass, BandProc) && Register(kFloatClass, FloatProc);
  if (!registered)
    return false;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  m_band = CreateWindowExW(0, kBandClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                           m_frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_TOOLBAR)),
                           instance, this);
  if (!m_band)
    return false;
  // The floating window is made once and kept hidden while the bar is docked; it belongs to the
  // frame, so it stays above it and goes with it.
  // Captioned as the Qt GUI's floating toolbar is.
  m_floating = CreateWindowExW(kFloatExStyle, kFloatClass, L"Toolbar", kFloatStyle, 0, 0, 0, 0,
                               m_frame, nullptr, instance, this);
  if (!m_floating)
    return false;
  // Placed and sized here, not by the control: it stands in the band, a row or a column.
  m_toolBar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                              WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT |
                                  CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                              0, 0, 0, 0, m_band, nullptr, instance, nullptr);
  if (!m_toolBar)
    return false;
  SendMessageW(m_toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(m_toolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(imageWidth, imageHeight));
  // The bitmap's light grey becomes the buttons' face colour.
  const HANDLE images =
      LoadImageW(instance, MAKEINTRESOURCEW(bitmap), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
  if (!images)
    return false;
  TBADDBITMAP added{nullptr, reinterpret_cast<UINT_PTR>(images)};
  if (SendMessageW(m_toolBar, TB_ADDBITMAP, static_cast<WPARAM>(count),
                   reinterpret_cast<LPARAM>(&added)) < 0)
    return false;
  m_commands.assign(commands, commands + count);
  return Arrange();
}

bool DockToolBar::Arrange() {
  // A line break after every button but the last makes a column. The buttons are put in again
  // with it: a break given to a button already there is not laid out by every version of the
  // control.
  while (SendMessageW(m_toolBar, TB_BUTTONCOUNT, 0, 0) > 0)
    SendMessageW(m_toolBar, TB_DELETEBUTTON, 0, 0);
  std::vector<TBBUTTON> buttons(m_commands.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i].iBitmap = static_cast<int>(i);
    buttons[i].idCommand = static_cast<int>(m_commands[i]);
    buttons[i].fsState = TBSTATE_ENABLED;
    if (Vertical() && i + 1 < buttons.size())
      buttons[i].fsState |= TBSTATE_WRAP;
    buttons[i].fsStyle = BTNS_BUTTON;
    buttons[i].iString = -1;
  }
  if (!SendMessageW(m_toolBar, TB_ADDBUTTONSW, buttons.size(),
                    reinterpret_cast<LPARAM>(buttons.data())))
    return false;
  const DWORD buttonSize = static_cast<DWORD>(SendMessageW(m_toolBar, TB_GETBUTTONSIZE, 0, 0));
  const int width = LOWORD(buttonSize);
  const int height = HIWORD(buttonSize);
  const int count = static_cast<int>(m_commands.size());
  m_size = Vertical() ? SIZE{width, height * count} : SIZE{width * count, height};
  // The control's own idea of where its buttons are, once it has them in rows.
  SetWindowPos(m_toolBar, nullptr, 0, 0, m_size.cx, m_size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < count; ++i) {
    RECT item{};
    if (SendMessageW(m_toolBar, TB_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item))) {
      m_size.cx = std::max<LONG>(m_size.cx, item.right);
      m_size.cy = std::max<LONG>(m_size.cy, item.bottom);
    }
  }
  SetWindowPos(m_toolBar, nullptr, 0, 0, m_size.cx, m_size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

RECT DockToolBar::GripRect() const {
  RECT band{};
  GetClientRect(m_band, &band);
  if (m_place == ToolBarPlace::kFloating)
    return RECT{0, 0, 0, 0};
  if (Vertical())
    return RECT{band.left, band.top, band.right, band.top + kGrip};
  return RECT{band.left, band.top, band.left + kGrip, band.bottom};
}

void DockToolBar::PlaceToolBarInBand() {
  const bool docked = m_place != ToolBarPlace::kFloating;
  const int x = kMargin + (docked && !Vertical() ? kGrip : 0);
  const int y = kMargin + (docked && Vertical() ? kGrip : 0);
  SetWindowPos(m_toolBar, nullptr, x, y, m_size.cx, m_size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DockToolBar::Layout(RECT& area) {
  if (!m_band || m_place == ToolBarPlace::kFloating || !m_shown)
    return;
  const int across = Vertical() ? m_size.cx + 2 * kMargin : m_size.cy + 2 * kMargin;
  RECT band = area;
  switch (m_place) {
    case ToolBarPlace::kTop:
      band.bottom = std::min(area.bottom, area.top + across);
      area.top = band.bottom;
      break;
    case ToolBarPlace::kBottom:
      band.top = std::max(area.top, area.bottom - across);
      area.bottom = band.top;
      break;
    case ToolBarPlace::kLeft:
      band.right = std::min(area.right, area.left + across);
      area.left = band.right;
      break;
    case ToolBarPlace::kRight:
      band.left = std::max(area.left, area.right - across);
      area.right = band.left;
      break;
    case ToolBarPlace::kFloating:
      break;
  }
  MoveWindow(m_band, band.left, band.top, band.right - band.left, band.bottom - band.top, TRUE);
  PlaceToolBarInBand();
  InvalidateRect(m_band, nullptr, TRUE);
}

void DockToolBar::SetShown(bool shown) {
  m_shown = shown;
  if (m_place == ToolBarPlace::kFloating) {
    ShowWindow(m_floating, shown ? SW_SHOWNA : SW_HIDE);
  } else {
    ShowWindow(m_band, shown ? SW_SHOWNA : SW_HIDE);
    m_changed();
  }
}

void DockToolBar::Dock(ToolBarPlace side) {
  if (side == ToolBarPlace::kFloating)
    return;
  const bool wasFloating = m_place == ToolBarPlace::kFloating;
  m_place = side;
  m_lastDocked = side;
  Arrange();
  if (wasFloating) {
    ShowWindow(m_floating, SW_HIDE);
    SetParent(m_band, m_frame);
  }
  ShowWindow(m_band, m_shown ? SW_SHOWNA : SW_HIDE);
  m_changed();
}

void DockToolBar::Float(POINT at) {
  const bool wasDocked = m_place != ToolBarPlace::kFloating;
  m_place = ToolBarPlace::kFloating;
  Arrange();
  RECT window{0, 0, m_size.cx + 2 * kMargin, m_size.cy + 2 * kMargin};
  AdjustWindowRectEx(&window, kFloatStyle, FALSE, kFloatExStyle);
  const int width = std::max<int>(window.right - window.left, CaptionWidth(m_floating));
  if (wasDocked) {
    SetParent(m_band, m_floating);
    ShowWindow(m_band, SW_SHOWNA);
  }
  SetWindowPos(m_floating, HWND_TOP, at.x - kHoldX, at.y - HoldY(), width,
               window.bottom - window.top, SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(m_floating, &client);
  MoveWindow(m_band, 0, 0, client.right, client.bottom, TRUE);
  PlaceToolBarInBand();
  if (m_shown)
    ShowWindow(m_floating, SW_SHOWNA);
  // The frame's view takes the room the docked bar had.
  if (wasDocked)
    m_changed();
}

RECT DockToolBar::DockArea() const {
  RECT area{};
  GetClientRect(m_frame, &area);
  const HWND status = GetDlgItem(m_frame, AFX_IDW_STATUS_BAR);
  if (status && IsWindowVisible(status)) {
    RECT bar{};
    GetWindowRect(status, &bar);
    area.bottom -= bar.bottom - bar.top;
  }
  MapWindowPoints(m_frame, nullptr, reinterpret_cast<POINT*>(&area), 2);
  return area;
}

void DockToolBar::DropAt(POINT at) {
  const RECT area = DockArea();
  RECT reach = area;
  InflateRect(&reach, kDockZone, kDockZone);
  if (IsWindowVisible(m_frame) && !IsIconic(m_frame) && PtInRect(&reach, at)) {
    const struct {
      ToolBarPlace side;
      LONG distance;
    } edges[] = {
        {ToolBarPlace::kTop, std::labs(at.y - area.top)},
        {ToolBarPlace::kBottom, std::labs(area.bottom - at.y)},
        {ToolBarPlace::kLeft, std::labs(at.x - area.left)},
        {ToolBarPlace::kRight, std::labs(area.right - at.x)},
    };
    const auto* nearest =
        std::min_element(std::begin(edges), std::end(edges),
                         [](const auto& a, const auto& b) { return a.distance < b.distance; });
    if (nearest->distance <= kDockZone) {
      Dock(nearest->side);
      return;
    }
  }
  Float(at);
}

void DockToolBar::EnableInput(bool enabled) {
  if (m_floating)
    EnableWindow(m_floating, enabled ? TRUE : FALSE);
}

void DockToolBar::BeginDrag() {
  POINT at{};
  GetCursorPos(&at);
  Float(at);
  // The system moves the floating window while the button stays down; where it is let go
  // decides (WM_EXITSIZEMOVE below).
  ReleaseCapture();
  SendMessageW(m_floating, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void DockToolBar::DrawGrip(HDC dc) const {
  RECT grip = GripRect();
  if (IsRectEmpty(&grip))
    return;
  // Two raised ridges across the bar, as a handle is drawn.
  for (int ridge = 0; ridge < 2; ++ridge) {
    RECT line = grip;
    if (Vertical()) {
      line.left += kMargin + 1;
      line.right -= kMargin + 1;
      line.top += 2 + 3 * ridge;
      line.bottom = line.top + 3;
    } else {
      line.top += kMargin + 1;
      line.bottom -= kMargin + 1;
      line.left += 2 + 3 * ridge;
      line.right = line.left + 3;
    }
    DrawEdge(dc, &line, BDR_RAISEDINNER, BF_RECT);
  }
}

LRESULT DockToolBar::OnBand(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(m_band, &paint);
      DrawGrip(dc);
      EndPaint(m_band, &paint);
      return 0;
    }
    case WM_SETCURSOR: {
      POINT at{};
      GetCursorPos(&at);
      ScreenToClient(m_band, &at);
      const RECT grip = GripRect();
      if (reinterpret_cast<HWND>(wParam) == m_band && PtInRect(&grip, at)) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32646)));  // IDC_SIZEALL
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      // Only a press that moves is a drag: a click on the grip leaves the bar where it is.
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(m_band, &at);
      if (m_place != ToolBarPlace::kFloating && DragDetect(m_band, at))
        BeginDrag();
      return 0;
    }
    // The toolbar's commands and notifications are the frame's.
    case WM_COMMAND:
    case WM_NOTIFY:
      return SendMessageW(m_frame, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcW(m_band, message, wParam, lParam);
}

LRESULT DockToolBar::OnFloat(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing it hides the bar; View > Toolbar brings it back where it was.
      SetShown(false);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION) {
        Dock(m_lastDocked);
        return 0;
      }
      break;
    case WM_EXITSIZEMOVE: {
      POINT at{};
      GetCursorPos(&at);
      const RECT area = DockArea();
      RECT reach = area;
      InflateRect(&reach, kDockZone, kDockZone);
      // Let go near an edge of the frame: docked there. Anywhere else it stays where it was
      // moved to.
      if (PtInRect(&reach, at))
        DropAt(at);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      // A click on a button leaves the keyboard with the main window.
      return MA_NOACTIVATE;
    case WM_COMMAND:
    case WM_NOTIFY:
      return SendMessageW(m_frame, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcW(m_floating, message, wParam, lParam);
}

LRESULT CALLBACK DockToolBar::BandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DockToolBar* self = Attach<DockToolBar>(window, message, lParam);
  if (!self || !self->m_band)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->OnBand(message, wParam, lParam);
}

LRESULT CALLBACK DockToolBar::FloatProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DockToolBar* self = Attach<DockToolBar>(window, message, lParam);
  if (!self || !self->m_floating)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->OnFloat(message, wParam, lParam);
}
