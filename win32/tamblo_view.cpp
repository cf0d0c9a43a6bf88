/*
 * Shows lines of text with an optional waveform beneath them, and a corner button that starts or
 * stops playback. Show and ShowPlaying store the new state, update the button and ask for a
 * repaint where needed; OnDraw then paints from the stored state alone. A click on the button only
 * sends a command to the parent window. The button's caption changes when the owner calls
 * ShowPlaying in turn, so Create must come first for either call to have a visible effect.
 */
#include "win32/tamblo_view.h"

#include "files/waveform_columns.h"
#include "files/waveform_picture.h"
#include "platform/files/wide_path.h"
#include "win32/resource.h"
#include "win32/waveform_gdi.h"

namespace {

constexpr wchar_t kViewClass[] = L"CTambloView";
constexpr int kMargin = 8;
// Below this the waveform is not worth drawing.
constexpr int kMinWaveformHeight = 12;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 20;

// The view's lines, one under another.
std::wstring ViewText(const ViewContent& content) {
  // The break goes in once there is text before it: the lines "A" and "B" give "A\r\nB", with none
  // at the end.
  std::wstring text;
  for (const std::string& line : content.lines)
    text += (text.empty() ? L"" : L"\r\n") + WidePath(line);
  return text;
}

}  // namespace

HWND CTambloView::Create(HWND frame) {
  // The class is registered once per process, on the first call. A failure is kept as zero too, so
  // later calls return null without trying again.
  static const ATOM registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kViewClass;
    return RegisterClassExW(&wc);
  }();
  if (!registered)
    return nullptr;
  // The view starts with no size and gets one from the frame's layout. WindowProc already runs
  // inside this call, before m_playButton is set.
  m_window =
      CreateWindowExW(WS_EX_CLIENTEDGE, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_PANE_FIRST)),
                      GetModuleHandleW(nullptr), this);
  if (!m_window)
    return nullptr;
  // Made without WS_VISIBLE: ShowPlaying decides below whether there is anything to play.
  m_playButton = CreateWindowExW(0, L"BUTTON", L"Play", WS_CHILD | BS_PUSHBUTTON, 0, 0,
                                 kButtonWidth, kButtonHeight, m_window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_VIEW_PLAY)),
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(m_playButton, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  ShowPlaying(false);
  return m_window;
}

void CTambloView::Show(ViewContent content) {
  m_content = std::move(content);
  // The playing state stays as it was, but the new content may have gained or lost its playPath,
  // which decides whether the button shows.
  ShowPlaying(m_playing);
  if (!m_window)
    return;
  // The lines drawn are the window's text as well, for screen readers and whoever else reads
  // the window rather than its pixels.
  SetWindowTextW(m_window, ViewText(m_content).c_str());
  InvalidateRect(m_window, nullptr, TRUE);
}

void CTambloView::ShowPlaying(bool playing) {
  m_playing = playing;
  if (!m_playButton)
    return;
  SetWindowTextW(m_playButton, playing ? L"Stop" : L"Play");
  // While something plays the button stays as Stop even if this content has no playPath, since the
  // sound may come from elsewhere, such as the Library window. SW_SHOWNA shows it without
  // activating it.
  ShowWindow(m_playButton, playing || !m_content.playPath.empty() ? SW_SHOWNA : SW_HIDE);
  if (!playing)
    SetPlayhead(-1.0);
  PlaceButton();
}

void CTambloView::SetPlayhead(double fraction) {
  // The playback timer calls this on every tick, so an unmoved playhead costs no repaint.
  if (fraction == m_playhead)
    return;
  m_playhead = fraction;
  if (m_window)
    InvalidateRect(m_window, nullptr, TRUE);
}

void CTambloView::PlaceButton() {
  RECT client;
  GetClientRect(m_window, &client);
  // Four pixels from the top right corner: in a client area 400 wide the button starts at 400 - 44
  // - 4 = 352.
  MoveWindow(m_playButton, client.right - kButtonWidth - 4, client.top + 4, kButtonWidth,
             kButtonHeight, TRUE);
}

void CTambloView::OnDraw(HDC dc, const RECT& client) {
  RECT inside{client.left + kMargin, client.top + kMargin, client.right - kMargin,
              client.bottom - kMargin};
  // The two margins take 16 pixels, so a client area of 16 or less either way leaves nothing to
  // draw in.
  if (inside.right <= inside.left || inside.bottom <= inside.top)
    return;
  const std::wstring text = ViewText(m_content);
  const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT textRect = inside;
  UINT format = DT_WORDBREAK | DT_NOPREFIX;
  if (m_content.centred) {
    // DT_VCENTER works on one line only: the height of the wrapped text centres it.
    RECT measured = inside;
    DrawTextW(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    // Half of the spare height goes above the text: 200 pixels of room and 60 of text move the top
    // down by 70.
    textRect.top = inside.top + (inside.bottom - inside.top - height) / 2;
    format |= DT_CENTER;
  }
  DrawTextW(dc, text.c_str(), -1, &textRect, format);
  TEXTMETRICW metrics{};
  // Must be read while the text font is still selected, because the line height below is worked
  // out from it.
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, oldFont);
  if (m_content.waveform.Empty())
    return;
  const int lineSpacing = metrics.tmHeight + metrics.tmExternalLeading;
  const int textHeight = static_cast<int>(m_content.lines.size()) * lineSpacing;
  // Three lines with a spacing of 13 put the waveform 39 + 8 = 47 pixels below the top margin.
  const RECT area{inside.left, inside.top + textHeight + kMargin, inside.right, inside.bottom};
  if (area.bottom - area.top < kMinWaveformHeight)
    return;
  SetBkMode(dc, OPAQUE);
  DrawWaveformGdi(dc, area, m_content.waveform, m_playhead);
}

LRESULT CALLBACK CTambloView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stores the view passed to CreateWindowExW. The message then goes on to DefWindowProcW, whose
  // result lets the creation continue.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<CTambloView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint run even without a view: they mark the window as painted, and
      // without them WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      if (view)
        view->OnDraw(dc, client);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE:
      if (view && view->m_playButton)
        view->PlaceButton();
      // Centred text and the waveform depend on the whole size, so uncovering a strip is not
      // enough.
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_COMMAND:
      // The play button gives the View menu's command to the main window.
      if (view && LOWORD(wParam) == IDC_VIEW_PLAY && HIWORD(wParam) == BN_CLICKED) {
        SendMessageW(GetParent(window), WM_COMMAND, view->m_playing ? ID_VIEW_STOP : ID_VIEW_PLAY,
                     0);
        // The keys stay with the main window.
        SetFocus(GetParent(window));
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
