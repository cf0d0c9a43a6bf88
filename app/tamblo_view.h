// The view: the main window's client area, which shows nothing but its background.
#pragma once

#include <QFrame>

#include "app/command_target.h"

class CTambloDoc;
class QPainter;

class CTambloView : public QFrame, public CommandTarget {
 public:
  CTambloView(CTambloDoc& document, QWidget* parent);
  CTambloDoc* GetDocument() const { return &m_document; }
  void OnDraw(QPainter& painter);
  bool OnCmdMsg(int) override { return false; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CTambloDoc& m_document;
};
