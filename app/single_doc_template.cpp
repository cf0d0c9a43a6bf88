#include "app/single_doc_template.h"

#include "app/main_frame.h"
#include "app/tamblo_doc.h"

SingleDocTemplate::SingleDocTemplate(FrameOwner& owner, RecentFileList& recentFiles)
    : m_owner(owner), m_recentFiles(recentFiles) {}

SingleDocTemplate::~SingleDocTemplate() {
  CloseAll();
}

CTambloDoc* SingleDocTemplate::OpenDocumentFile(const std::optional<std::string>& path) {
  const bool created = !m_document;
  if (created) {
    m_document = std::make_unique<CTambloDoc>(m_recentFiles, m_owner.Ui());
    m_frame = std::make_unique<CMainFrame>(m_owner);
    if (!m_frame->LoadFrame()) {
      CloseAll();
      return nullptr;
    }
  }
  const bool ok = path ? m_document->OnOpenDocument(*path) : m_document->OnNewDocument();
  if (!ok) {
    if (created)
      CloseAll();
    return nullptr;
  }
  if (created)
    m_frame->show();
  return m_document.get();
}

void SingleDocTemplate::CloseAll() {
  m_frame.reset();
  m_document.reset();
}
