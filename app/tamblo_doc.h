// The document: it holds nothing and stores nothing. Opening a file reads none of it; saving
// writes a file of zero bytes.
#pragma once

#include <QFile>
#include <string>

#include "app/command_target.h"

class CTambloApp;

// The file a document is being loaded from or stored to.
class DocumentArchive {
 public:
  DocumentArchive(QFile& file, bool storing) : m_file(file), m_storing(storing) {}
  bool IsStoring() const { return m_storing; }
  QFile& File() { return m_file; }

 private:
  QFile& m_file;
  bool m_storing;
};

class CTambloDoc : public CommandTarget {
 public:
  explicit CTambloDoc(CTambloApp& app) : m_app(app) {}

  // A new, empty document; its title is the empty text.
  bool OnNewDocument();
  // Opens `path` for reading and reads nothing. False, with a message, when it cannot be opened.
  bool OnOpenDocument(const std::string& path);
  // Creates or empties `path` and writes nothing. False, with a message, when it cannot.
  bool OnSaveDocument(const std::string& path);
  void Serialize(DocumentArchive& ar);

  // Save: always asks for the file in the save form of the dialog, so that a file opened as the
  // document is never emptied without the user choosing it and confirming its replacement.
  void OnFileSave();

  const std::string& GetTitle() const { return m_title; }
  void SetTitle(const std::string& title) { m_title = title; }
  const std::string& GetPathName() const { return m_pathName; }
  // Also sets the title to the file's name and puts the file at the top of the recent files.
  void SetPathName(const std::string& path);

  bool OnCmdMsg(int id) override;

 private:
  CTambloApp& m_app;
  std::string m_title;
  std::string m_pathName;
};
