// The Win32 GUI's way onto its thread: a private message posted to a message-only window of the
// GUI thread, whose procedure runs the tasks queued for it in order. Modal boxes and dialogs
// dispatch it too, so a task runs while one is up.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "session/gui_poster.h"

class Win32GuiPoster : public GuiPoster {
 public:
  // On the GUI thread.
  Win32GuiPoster();
  ~Win32GuiPoster() override;
  Win32GuiPoster(const Win32GuiPoster&) = delete;
  Win32GuiPoster& operator=(const Win32GuiPoster&) = delete;

  void Post(std::function<void()> task) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void RunOne();

  HWND m_window = nullptr;
  std::mutex m_mutex;
  std::deque<std::function<void()>> m_tasks;  // guarded by m_mutex
};
