#include "app/dump_progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/dialog_units.h"
#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "transfer/progress_text.h"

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

DumpProgressWindow::DumpProgressWindow(QWidget* parent, CancelRequest* cancel)
    : QDialog(parent, ProgressWindowFlags()),
      m_cancelRequest(cancel),
      m_progress(new QProgressBar(this)),
      m_text(new QLabel(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("IDD_DUMP_PROGRESS"));
  setWindowTitle(QStringLiteral("Dump Progress"));
  setModal(false);
  const DialogBaseUnits units = BaseUnitsOf(font());
  // The bar where it always was; the line of text and Cancel below it.
  setFixedSize(DialogSize(186, 82, units));
  m_progress->setObjectName(QStringLiteral("IDC_PROGRESS"));
  m_progress->setProperty("controlId", kIdcProgress);
  m_progress->setGeometry(DialogRect(21, 22, 144, 14, units));
  m_progress->setTextVisible(false);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_text->setObjectName(QStringLiteral("progressText"));
  m_text->setTextFormat(Qt::PlainText);
  m_text->setAlignment(Qt::AlignCenter);
  m_text->setGeometry(DialogRect(7, 42, 172, 10, units));
  m_cancel->setObjectName(QStringLiteral("IDCANCEL"));
  m_cancel->setGeometry(DialogRect(68, 60, 50, 14, units));
  m_cancel->setAutoDefault(false);
  connect(m_cancel, &QPushButton::clicked, this, &DumpProgressWindow::reject);
}

void DumpProgressWindow::reject() {
  if (!m_cancelRequest || m_cancelRequest->Requested())
    return;
  m_cancelRequest->Request();
  m_cancel->setEnabled(false);
  m_text->setText(QStringLiteral("Stopping the transfer..."));
}

void DumpProgressWindow::closeEvent(QCloseEvent* event) {
  // Closed by the window manager (a close box some give it anyway, Alt+F4): Cancel.
  reject();
  event->ignore();
}

QtProgressWindow::QtProgressWindow(QWidget* parent, Clock& clock, CancelRequest* cancel)
    : m_window(parent, cancel), m_clock(clock), m_cancelRequest(cancel) {}

void QtProgressWindow::SetRange(uint16_t upper) {
  m_upper = upper;
  // An empty range would turn the bar into a busy indicator; show an empty bar instead.
  m_window.Bar()->setRange(0, upper > 0 ? upper : 1);
  m_window.Text()->setText(QString::fromStdString(ProgressText(0, upper, 0)));
}

void QtProgressWindow::Show() {
  m_startMs = m_clock.NowMs();
  // A dialog centres itself on its parent, or on the screen without one, as it is first shown.
  m_window.show();
  // The transfer keeps the thread from here on; let the window appear at once.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressWindow::SetLine(const std::string& line) {
  m_window.Text()->setText(QString::fromStdString(line));
}

void QtProgressWindow::SetPos(int pos) {
  m_window.Bar()->setValue(pos);
  // After block `pos` (counted from 0), pos + 1 have gone. Once the user has asked to stop, the
  // line says so until the window goes.
  if (m_cancelRequest && m_cancelRequest->Requested())
    return;
  const uint64_t now = m_clock.NowMs();
  m_window.Text()->setText(QString::fromStdString(
      ProgressText(pos + 1, m_upper, now > m_startMs ? now - m_startMs : 0)));
}
