#include "app/tamblo_view.h"

#include <QPainter>

CTambloView::CTambloView(CTambloDoc& document, QWidget* parent)
    : QFrame(parent), m_document(document) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void CTambloView::OnDraw(QPainter&) {
  // The document holds nothing to draw; the background is all there is.
}

void CTambloView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  OnDraw(painter);
}
