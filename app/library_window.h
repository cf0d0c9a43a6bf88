// The Library window: the catalogue as a table that sorts by any column and filters as one types,
// the selected voice's waveform, and what can be done with the selection (Open, Send, Convert to
// WAV, Reveal, Tag). Files dropped on it are added. What it shows and does comes from the
// presenter (session/library_browser.h); the window draws it. The table follows the catalogue:
// an archive adding to it makes it grow.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/waveform_columns.h"
#include "session/library_browser.h"
#include "session/library_play.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// What the window asks of the application: to show a file in the main view, to send it, and to
// play it (or stop it) through the main window's playback.
class LibraryWindowOwner {
 public:
  virtual void OpenLibraryFile(const std::string& path) = 0;
  virtual void SendLibraryFile(const std::string& path) = 0;
  virtual void PlayOrStopLibraryFile(const std::string& path) = 0;

 protected:
  ~LibraryWindowOwner() = default;
};

// The catalogue's entries, one row each, in the catalogue's order.
class LibraryTableModel : public QAbstractTableModel {
 public:
  explicit LibraryTableModel(const LibraryBrowser& browser, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The entries were read again.
  void Reset();
  const LibraryEntry& Entry(int row) const;

 private:
  const LibraryBrowser& m_browser;
};

// The search field's filter and the columns' order, by the presenter's rules.
class LibraryFilterModel : public QSortFilterProxyModel {
 public:
  LibraryFilterModel(LibraryBrowser& browser, LibraryTableModel& source, QObject* parent);
  void SetFilterText(const QString& text);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  LibraryBrowser& m_browser;
  LibraryTableModel& m_source;
};

// The selected voice's waveform, or nothing.
class LibraryWaveform : public QWidget {
 public:
  explicit LibraryWaveform(QWidget* parent);
  void Show(WaveformPeaks peaks, bool shown);
  bool HasWaveform() const { return m_shown; }
  // 0 to 1 over the waveform; negative: none.
  void SetPlayhead(double fraction);
  double Playhead() const { return m_playhead; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WaveformPeaks m_peaks;
  bool m_shown = false;
  double m_playhead = -1.0;
};

class LibraryWindow : public QWidget {
 public:
  LibraryWindow(LibraryWindowOwner& owner, std::string cataloguePath, QWidget* parent = nullptr);
  ~LibraryWindow() override;

  // Reads the catalogue again now when it changed (the window also looks twice a second).
  void RefreshNow();
  // The buttons' commands, on the selected rows.
  void OpenSelected();
  void SendSelected();
  void ConvertSelected(const std::string& folder);
  void RevealSelected();
  void TagSelected(const std::string& tags);
  // Play/Stop (the button, Space on the table): the first selected entry.
  void PlaySelected();
  // After each tick of the application's playback: the button, the status line and the playhead.
  void FollowPlayback(const GuiPlayback& playback, const PlaybackView& tick);
  QPushButton* PlayButton() const { return m_playButton; }
  // What a drop does.
  void AddFiles(const std::vector<std::string>& paths);

  QTableView* Table() const { return m_table; }
  QLineEdit* SearchField() const { return m_search; }
  LibraryWaveform* Waveform() const { return m_waveform; }
  LibraryFilterModel* FilterModel() const { return m_filter; }
  const LibraryBrowser& Browser() const { return m_browser; }
  // The lines the last command had to say (a file that could not be added, converted ...).
  const std::vector<std::string>& LastLines() const { return m_lastLines; }
  QLabel* StatusLine() const { return m_status; }
  // Asked for the folder of Convert to WAV and the tags of Tag; the tests answer instead.
  std::function<std::string()> chooseFolder;
  std::function<std::string()> askTags;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<const LibraryEntry*> Selected() const;
  std::vector<int64_t> SelectedIds() const;
  void SelectionChanged();
  void ReadAgain();
  void Say(const std::vector<std::string>& lines);

  LibraryWindowOwner& m_owner;
  LibraryBrowser m_browser;
  LibraryTableModel* m_model = nullptr;
  LibraryFilterModel* m_filter = nullptr;
  QLineEdit* m_search = nullptr;
  QTableView* m_table = nullptr;
  LibraryWaveform* m_waveform = nullptr;
  QLabel* m_status = nullptr;
  QTimer* m_refresh = nullptr;
  std::vector<QPushButton*> m_selectionButtons;
  QPushButton* m_playButton = nullptr;
  LibraryPlayView m_playShown;
  std::vector<std::string> m_lastLines;
};
