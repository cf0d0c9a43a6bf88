/*
 * Shows the current content as text with its waveform beneath, and a play or stop button in the
 * top right corner. Show stores new content, drops the cached waveform pixmap and refreshes the
 * button. The next paint event reaches OnDraw, which writes the text, rebuilds the pixmap if it is
 * missing or no longer fits, and puts the playhead on top. Whatever changes how the waveform looks
 * has to empty that pixmap.
 */
#include "app/tamblo_view.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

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
  m_playButton = new QToolButton(this);
  m_playButton->setObjectName(QStringLiteral("PlayButton"));
  m_playButton->setAutoRaise(true);
  // The keys belong to the window (Space plays): the button never takes the focus from it.
  m_playButton->setFocusPolicy(Qt::NoFocus);
  m_playButton->hide();
  // The action is picked at the click, not at the connection, so SetPlayActions may come later;
  // until then a click does nothing.
  connect(m_playButton, &QToolButton::clicked, this, [this] {
    if (QAction* action = m_playing ? m_stop : m_play)
      action->trigger();
  });
}

void CTambloView::SetPlayActions(QAction* play, QAction* stop) {
  m_play = play;
  m_stop = stop;
  ShowPlaying(m_playing);
}

void CTambloView::ShowPlaying(bool playing) {
  m_playing = playing;
  m_playButton->setIcon(
      style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
  m_playButton->setToolTip(playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
  // While something plays the button stays even for content without a playPath, so that playback
  // can still be stopped.
  m_playButton->setVisible(playing || !m_content.playPath.empty());
  if (!playing)
    SetPlayhead(-1.0);
  PlaceButton();
}

void CTambloView::SetPlayhead(double fraction) {
  if (fraction == m_playhead)
    return;
  m_playhead = fraction;
  update();
}

void CTambloView::PlaceButton() {
  const QSize size = m_playButton->sizeHint();
  const QRect inside = contentsRect();
  // QRect::right() is the last column inside: with columns 0 to 299 and a button 24 wide, x is 273
  // and three columns stay free.
  m_playButton->setGeometry(inside.right() - size.width() - 2, inside.top() + 2, size.width(),
                            size.height());
}

void CTambloView::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  PlaceButton();
}

void CTambloView::Show(ViewContent content) {
  m_content = std::move(content);
  // OnDraw compares only size and pixel ratio, so without this new content would appear with the
  // old waveform.
  m_waveformDrawn = QPixmap();
  ShowPlaying(m_playing);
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
  // Three lines spaced 16 apart put the top 48 + 8 = 56 pixels down; an inner height of 84 then
  // leaves 28, while 64 leaves 8, too little to draw.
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
    // At ratio 2 an area of 300 by 50 gets 600 by 100 pixels, still painted in 300 by 50
    // coordinates.
    m_waveformDrawn = QPixmap(area.size() * ratio);
    m_waveformDrawn.setDevicePixelRatio(ratio);
    m_waveformDrawn.fill(palette().color(QPalette::Base));
    QPainter drawn(&m_waveformDrawn);
    const QRect at(QPoint(0, 0), area.size());
    drawn.fillRect(0, at.center().y(), at.width(), 1, kWaveformZeroLineColor);
    PaintWaveform(drawn, at, m_content.waveform, kWaveformColor);
  }
  painter.drawPixmap(area.topLeft(), m_waveformDrawn);
  if (m_playhead >= 0.0) {
    // Width less one keeps 1.0 on the last column: in a width of 101, 0.5 gives offset 50 and 1.0
    // gives 100. The playhead stays out of the pixmap, so moving it redraws no waveform.
    const int x = area.left() + static_cast<int>(m_playhead * (area.width() - 1) + 0.5);
    painter.fillRect(x, area.top(), 2, area.height(),
                     QColor(kPlayheadRgb.r, kPlayheadRgb.g, kPlayheadRgb.b));
  }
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
