#include "app/tamblo_view.h"

#include <QFileInfo>
#include <QPainter>

#include "app/waveform_painter.h"

namespace {

constexpr int kMargin = 8;
// Below this the waveform is not worth drawing.
constexpr int kMinWaveformHeight = 12;

QString Count(unsigned n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

QStringList FileLines(const FileSummary& f) {
  QStringList lines;
  lines << QFileInfo(QFile::decodeName(QByteArray::fromStdString(f.path))).fileName();
  if (f.wav)
    lines << QStringLiteral("WAV file, sent as a voice");
  else
    lines << QStringLiteral("%1 dump file, %2 style")
                 .arg(QString::fromUtf8(DumpKindName(f.header.dataType)),
                      f.oldStyle ? QStringLiteral("old") : QStringLiteral("new"));
  lines << QStringLiteral("%1, %2, %3 - %4")
               .arg(Count(f.header.voiceCount, "voice", "voices"),
                    Count(f.header.bankCount, "bank", "banks"),
                    Count(f.header.waveBlocks, "wave block", "wave blocks"),
                    Count(f.header.totalBlocks, "block", "blocks"));
  if (f.voice)
    lines << QStringLiteral("Voice \"%1\" - %2 Hz - %3 s")
                 .arg(QString::fromLatin1(f.voiceName.c_str()))
                 .arg(f.sampleRate)
                 .arg(f.Seconds(), 0, 'f', 2);
  return lines;
}

}  // namespace

CTambloView::CTambloView(CTambloDoc& document, QWidget* parent)
    : QFrame(parent), m_document(document) {
  setObjectName(QStringLiteral("CTambloView"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void CTambloView::ShowFile(const FileSummary& summary) {
  m_file = summary;
  m_problem.clear();
  update();
}

void CTambloView::ShowProblem(const std::string& text) {
  m_file.reset();
  m_problem = text;
  update();
}

QStringList CTambloView::Lines() const {
  if (m_file)
    return FileLines(*m_file);
  if (!m_problem.empty())
    return {QString::fromStdString(m_problem)};
  return {QString::fromUtf8(kEmptyViewText)};
}

int CTambloView::TextHeight() const {
  return static_cast<int>(Lines().size()) * fontMetrics().lineSpacing();
}

QRect CTambloView::WaveformArea() const {
  if (!m_file || m_file->samples.empty())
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
  if (!m_file && m_problem.empty()) {
    painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, Lines().front());
    return;
  }
  const QStringList lines = Lines();
  painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines.join('\n'));
  const QRect area = WaveformArea();
  if (area.isEmpty())
    return;
  // Redrawn from the samples at every size: the whole voice always fits.
  painter.fillRect(area.left(), area.center().y(), area.width(), 1, kWaveformZeroLineColor);
  PaintWaveform(painter, area, m_file->samples, kWaveformColor);
}

void CTambloView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  OnDraw(painter);
}
