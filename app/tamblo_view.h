// The view: the main window's client area. It draws what the application layer says it shows
// (session/view_content.h): the file of the last Get or Send with its waveform, what a transfer
// that did not end well came to, or, before any transfer, how to start one.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QStringList>

#include "session/view_content.h"

class QPainter;

class CTambloView : public QFrame {
 public:
  explicit CTambloView(QWidget* parent);
  void OnDraw(QPainter& painter);

  // What the view shows from now on.
  void Show(ViewContent content);
  const ViewContent& Content() const { return m_content; }
  // The lines of text shown, in order (the empty view's included); for the tests.
  QStringList Lines() const;
  // Where the waveform goes; empty when there is none to draw.
  QRect WaveformArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int TextHeight() const;

  ViewContent m_content = EmptyViewContent();
  // The waveform as last drawn, for its area's size: a repaint at the same size (a window
  // uncovered, a menu closed) copies it instead of drawing every column again, whatever the
  // voice. Empty when it has to be drawn anew.
  QPixmap m_waveformDrawn;
};
