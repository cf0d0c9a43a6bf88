// The Qt GUI's way onto its thread: a queued call to an object that lives there, run by the event
// loop, a modal dialog's included.
#pragma once

#include <QObject>
#include <memory>

#include "session/gui_poster.h"

class QtGuiPoster : public GuiPoster {
 public:
  // Made on the GUI thread, once the application object exists.
  QtGuiPoster() : m_context(std::make_unique<QObject>()) {}
  void Post(std::function<void()> task) override;

 private:
  std::unique_ptr<QObject> m_context;
};
