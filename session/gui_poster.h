// How a thread other than the GUI's gets something done on the GUI thread: each GUI has one
// (Qt: a queued call; Win32: a private window message). The transfer thread shows its prompts and
// its progress through it, since only the GUI thread may touch a window.
#pragma once

#include <functional>

class GuiPoster {
 public:
  virtual ~GuiPoster() = default;
  // From any thread: `task` runs on the GUI thread soon, after every task posted before it, also
  // while a modal box or dialog is up there. Never waits for it.
  virtual void Post(std::function<void()> task) = 0;
};
