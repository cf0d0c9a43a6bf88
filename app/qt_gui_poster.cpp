#include "app/qt_gui_poster.h"

#include <QMetaObject>

void QtGuiPoster::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
}
