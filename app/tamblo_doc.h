// The document: it holds nothing and stores nothing. Opening a file reads none of it; saving
// writes a file of zero bytes. A file opened or saved goes to the top of the recent files.
#pragma once

#include <string>

class RecentFileList;
class QWidget;
class UserInterface;

class CTambloDoc {
 public:
  // Its messages go through `ui`; both outlive the document.
  CTambloDoc(RecentFileList& recentFiles, UserInterface& ui)
      : m_recentFiles(recentFiles), m_ui(ui) {}

  // A new, empty document; its title is the empty text.
  bool OnNewDocument();
  // Opens `path` for reading and reads nothing. False, with a message, when it cannot be opened.
  bool OnOpenDocument(const std::string& path);
  // Creates or empties `path` and writes nothing. False, with a message, when it cannot.
  bool OnSaveDocument(const std::string& path);

  // Save: always asks for the file in the save form of the dialog (owned by `parent`), so that a
  // file opened as the document is never emptied without the user choosing it and confirming its
  // replacement.
  void OnFileSave(QWidget* parent);

  const std::string& GetTitle() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }
  const std::string& GetPathName() const { return m_pathName; }
  // Also sets the title to the file's name and puts the file at the top of the recent files.
  void SetPathName(const std::string& path);

 private:
  RecentFileList& m_recentFiles;
  UserInterface& m_ui;
  std::string m_title;
  std::string m_pathName;
};
