// The Library window of the Windows GUI: a report-style list view of the catalogue (owner data,
// so that 10,000 entries cost what the rows on screen cost), sorted by a click on a column and
// filtered as one types, the selected voice's waveform, and Open, Send, Convert to WAV, Reveal
// (in Explorer) and Tag on the selection; files dropped on it are added. What it shows and does
// comes from the presenter (session/library_browser.h); the window draws it, and looks twice a
// second whether the catalogue changed (an archive adding to it).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "files/waveform_columns.h"
#include "session/library_browser.h"
#include "session/library_play.h"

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

class LibraryWindow {
 public:
  LibraryWindow(LibraryWindowOwner& owner, std::string cataloguePath);
  ~LibraryWindow();
  LibraryWindow(const LibraryWindow&) = delete;
  LibraryWindow& operator=(const LibraryWindow&) = delete;

  // Makes the window the first time, then shows it and brings it to the front.
  bool Show();
  HWND Window() const { return m_window; }
  // After each tick of the application's playback: the Play/Stop button, the status line and the
  // playhead over the waveform.
  void FollowPlayback(const GuiPlayback& playback, const PlaybackView& tick);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK WaveformProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnCreate();
  void Layout();
  void ShowRows();
  void OnCommand(UINT id);
  LRESULT OnNotify(NMHDR* header);
  void OnDropFiles(HDROP drop);
  void SelectionChanged();
  void PaintWaveform(HDC dc, const RECT& client);
  std::vector<int64_t> SelectedIds() const;
  const LibraryEntry* FirstSelected() const;
  void Say(const std::vector<std::string>& lines);
  // Play/Stop (the button, Space on the list): the first selected entry.
  void PlaySelected();
  void ShowPlayButton();

  LibraryWindowOwner& m_owner;
  LibraryBrowser m_browser;
  HWND m_window = nullptr;
  HWND m_search = nullptr;
  HWND m_list = nullptr;
  HWND m_waveform = nullptr;
  HWND m_status = nullptr;
  std::vector<HWND> m_buttons;
  WaveformPeaks m_peaks;
  bool m_hasWaveform = false;
  LibraryPlayView m_playShown;
  double m_playhead = -1.0;
  std::wstring m_cell;  // the text a list view cell asks for, kept until it is drawn
};
