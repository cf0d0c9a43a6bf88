#include "app/transfer_scope.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "app/main_frame.h"
#include "platform/clock/cancel_request.h"

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The window whose input `receiver` would take: for a menu or a floating toolbar, the window it
// belongs to.
QWidget* OwningWindow(QObject* receiver) {
  QWidget* widget = qobject_cast<QWidget*>(receiver);
  if (!widget) {
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
          widget = top;
    }
  }
  QWidget* top = widget ? widget->window() : nullptr;
  while (top && (top->windowType() == Qt::Popup || top->windowType() == Qt::Tool) &&
         top->parentWidget())
    top = top->parentWidget()->window();
  return top;
}

}  // namespace

class TransferScope::InputBlocker : public QObject {
 public:
  InputBlocker(QWidget* mainWindow, CancelRequest& cancel)
      : m_mainWindow(mainWindow), m_cancel(cancel) {}

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsUserInput(event->type()))
      return false;
    QWidget* window = OwningWindow(receiver);
    const bool blocked = window && window == m_mainWindow;
    // Esc in the main window stops the transfer as the progress window's Cancel does, also while
    // the sampler is awaited, before that window is up.
    if (blocked && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      m_cancel.Request();
    return blocked;
  }

 private:
  QWidget* m_mainWindow;
  CancelRequest& m_cancel;
};

TransferScope::TransferScope(bool& running, CMainFrame* frame, CancelRequest& cancel)
    : m_running(running), m_frame(frame), m_blocker(nullptr) {
  m_running = true;
  if (frame)
    frame->UpdateActions();
  // The blocker eats every input of the main window (its menus, keys, toolbar and drops) as it
  // comes, so a command can never start while the transfer runs.
  if (QCoreApplication* qtApp = QCoreApplication::instance()) {
    m_blocker = new InputBlocker(frame, cancel);
    qtApp->installEventFilter(m_blocker);
  }
}

TransferScope::~TransferScope() {
  if (m_blocker) {
    QCoreApplication::instance()->removeEventFilter(m_blocker);
    delete m_blocker;
  }
  m_running = false;
  if (m_frame)
    m_frame->UpdateActions();
}
