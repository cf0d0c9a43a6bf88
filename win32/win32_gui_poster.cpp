#include "win32/win32_gui_poster.h"

namespace {

constexpr UINT kRunPostedMessage = WM_APP + 0x25;
constexpr const wchar_t* kWindowClass = L"TambloGuiPoster";

}  // namespace

Win32GuiPoster::Win32GuiPoster() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);  // already registered by an earlier poster: fine
  m_window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), this);
}

Win32GuiPoster::~Win32GuiPoster() {
  if (m_window)
    DestroyWindow(m_window);
}

void Win32GuiPoster::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
  }
  // A message for each task: a task that runs a modal box leaves the next ones to the box's own
  // loop, which takes them in order.
  PostMessageW(m_window, kRunPostedMessage, 0, 0);
}

void Win32GuiPoster::RunOne() {
  std::function<void()> task;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_tasks.empty())
      return;
    task = std::move(m_tasks.front());
    m_tasks.pop_front();
  }
  task();
}

LRESULT CALLBACK Win32GuiPoster::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<Win32GuiPoster*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (message == kRunPostedMessage) {
    if (auto* self = reinterpret_cast<Win32GuiPoster*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
      self->RunOne();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
