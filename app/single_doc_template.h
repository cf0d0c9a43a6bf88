// The one document template: it makes the document, the main window and the view together, once,
// and reuses them for every later new or opened document.
#pragma once

#include <memory>
#include <optional>
#include <string>

class CTambloDoc;
class CMainFrame;
class FrameOwner;
class RecentFileList;

class SingleDocTemplate {
 public:
  // The window belongs to `owner`; the document's files go to `recentFiles`.
  SingleDocTemplate(FrameOwner& owner, RecentFileList& recentFiles);
  ~SingleDocTemplate();

  // A new document (no path) or the document opened from `path`. The first call also creates
  // and shows the main window. Null when the window or the document could not be made.
  CTambloDoc* OpenDocumentFile(const std::optional<std::string>& path);

  CTambloDoc* Document() const { return m_document.get(); }
  CMainFrame* Frame() const { return m_frame.get(); }
  // Closes the window and deletes the document and the window.
  void CloseAll();

 private:
  FrameOwner& m_owner;
  RecentFileList& m_recentFiles;
  std::unique_ptr<CTambloDoc> m_document;
  std::unique_ptr<CMainFrame> m_frame;
};
