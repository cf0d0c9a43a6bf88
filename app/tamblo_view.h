// The view: the main window's client area. It shows the file of the last Get or Send (its kind,
// the header's counts and style, and for a voice its name, rate, length and waveform), what a
// transfer that did not end well came to, or, before any transfer, how to start one.
#pragma once

#include <QFrame>
#include <QStringList>
#include <optional>

#include "app/command_target.h"
#include "files/file_summary.h"

class CTambloDoc;
class QPainter;

// What the view says before anything has been transferred.
inline constexpr const char* kEmptyViewText =
    "Get a sample from the FZ-1 or send one to it (Transfer menu).";

class CTambloView : public QFrame, public CommandTarget {
 public:
  CTambloView(CTambloDoc& document, QWidget* parent);
  CTambloDoc* GetDocument() const { return &m_document; }
  void OnDraw(QPainter& painter);
  bool OnCmdMsg(int) override { return false; }

  // The file a transfer read or wrote.
  void ShowFile(const FileSummary& summary);
  // A transfer that failed or was cancelled: the line that says how far it came.
  void ShowProblem(const std::string& text);
  // The lines of text shown, in order (the empty view's included); for the tests.
  QStringList Lines() const;
  // Where the waveform goes; empty when there is none to draw.
  QRect WaveformArea() const;
  const std::optional<FileSummary>& File() const { return m_file; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int TextHeight() const;

  CTambloDoc& m_document;
  std::optional<FileSummary> m_file;
  std::string m_problem;
};
