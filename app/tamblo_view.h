// The view: the main window's client area. It draws what the application layer says it shows
// (session/view_content.h): the file of the last Get or Send with its waveform, what a transfer
// that did not end well came to, or, before any transfer, how to start one. A play button in its
// corner plays what it shows (View > Play) or stops it, and a playhead moves over the waveform
// while it plays.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QStringList>

#include "session/view_content.h"

class QAction;
class QPainter;
class QToolButton;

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

  // The button gives `play`, or `stop` while something plays.
  void SetPlayActions(QAction* play, QAction* stop);
  void ShowPlaying(bool playing);
  // Where the playhead stands, 0 to 1 across the waveform; negative: none.
  void SetPlayhead(double fraction);
  double Playhead() const { return m_playhead; }
  QToolButton* PlayButton() const { return m_playButton; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int TextHeight() const;

  void PlaceButton();

  ViewContent m_content = EmptyViewContent();
  // The waveform as last drawn, for its area's size: a repaint at the same size (a window
  // uncovered, a menu closed) copies it instead of drawing every column again, whatever the
  // voice. Empty when it has to be drawn anew.
  QPixmap m_waveformDrawn;
  QToolButton* m_playButton = nullptr;
  QAction* m_play = nullptr;
  QAction* m_stop = nullptr;
  bool m_playing = false;
  double m_playhead = -1.0;
};
