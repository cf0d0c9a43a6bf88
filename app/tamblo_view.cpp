#include "app/tamblo_view.h"

#include <QEvent>
#include <QPainter>

#include "app/waveform_painter.h"

namespace {

constexpr int kMargin = 8;
// Below this the waveform is not worth drawing.
constexpr int kMinWaveformHeight = 12;

}  // namespace

CTambloView::CTambloView(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("CTambloView"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void CTambloView::Show(ViewContent content) {
  m_content = std::move(content);
  m_waveformDrawn = QPixmap();
  update();
}

QStringList CTambloView::Lines() const {
  QStringList lines;
  for (const std::string& line : m_content.lines)
    lines << QString::fromStdString(line);
  return lines;
}

int CTambloView::TextHeight() const {
  return static_cast<int>(m_content.lines.size()) * fontMetrics().lineSpacing();
}

QRect CTambloView::WaveformArea() const {
  if (m_content.waveform.Empty())
    return {};
  const QRect inside = contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  QRect area = inside.adjusted(0, TextHeight() + kMargin, 0, 0);
  if (area.height() < kMinWaveformHeight || area.width() < 1)
    return {};
  return area;
}

void CTambloView::OnDraw(QPainter& painter) {
  const QRect inside = contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  painter.setPen(palette().color(QPalette::Text));
  const int alignment = m_content.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop;
  painter.drawText(inside, alignment | Qt::TextWordWrap, Lines().join('\n'));
  const QRect area = WaveformArea();
  if (area.isEmpty())
    return;
  // Redrawn from the peaks at every size: the whole voice always fits.
  const qreal ratio = devicePixelRatioF();
  if (m_waveformDrawn.isNull() || m_waveformDrawn.deviceIndependentSize() != area.size() ||
      m_waveformDrawn.devicePixelRatio() != ratio) {
    m_waveformDrawn = QPixmap(area.size() * ratio);
    m_waveformDrawn.setDevicePixelRatio(ratio);
    m_waveformDrawn.fill(palette().color(QPalette::Base));
    QPainter drawn(&m_waveformDrawn);
    const QRect at(QPoint(0, 0), area.size());
    drawn.fillRect(0, at.center().y(), at.width(), 1, kWaveformZeroLineColor);
    PaintWaveform(drawn, at, m_content.waveform, kWaveformColor);
  }
  painter.drawPixmap(area.topLeft(), m_waveformDrawn);
}

void CTambloView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  OnDraw(painter);
}

void CTambloView::changeEvent(QEvent* event) {
  // Another palette draws the waveform on another background.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
    m_waveformDrawn = QPixmap();
  QFrame::changeEvent(event);
}
