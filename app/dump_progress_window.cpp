#include "app/dump_progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>

#include "app/dialog_units.h"
#include "app/transfer_scope.h"

namespace {

constexpr int kIdcProgress = 1002;

// A caption and no buttons. On X11 a window that asks for no button at all is given every window
// manager function, the close box with them; asking for a maximise box, which a fixed-size window
// cannot use, leaves the close box out.
Qt::WindowFlags ProgressWindowFlags() {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

DumpProgressWindow::DumpProgressWindow()
    : QDialog(nullptr, ProgressWindowFlags()), m_progress(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("Dump Progress"));
  setModal(false);
  SetTakesNoInputDuringTransfer(this);
  const DialogBaseUnits units = BaseUnitsOf(font());
  setFixedSize(DialogSize(186, 58, units));
  m_progress->setObjectName(QStringLiteral("IDC_PROGRESS"));
  m_progress->setProperty("controlId", kIdcProgress);
  m_progress->setGeometry(DialogRect(21, 22, 144, 14, units));
  m_progress->setTextVisible(false);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
}

void DumpProgressWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
}

QtProgressWindow::QtProgressWindow() = default;

void QtProgressWindow::SetRange(uint16_t upper) {
  // An empty range would turn the bar into a busy indicator; show an empty bar instead.
  m_window.Bar()->setRange(0, upper > 0 ? upper : 1);
}

void QtProgressWindow::Show() {
  // A dialog with no parent centres itself on the screen as it is first shown.
  m_window.show();
  // The transfer keeps the thread from here on; let the window appear at once.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressWindow::SetPos(int pos) {
  m_window.Bar()->setValue(pos);
}
