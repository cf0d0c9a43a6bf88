#include "session/suggested_file_choice.h"

bool SuggestedFileChoice::ChooseFile(FileDialogKind kind, std::string& path) {
  if (kind != FileDialogKind::kOpen || !m_path)
    return m_shown.ChooseFile(kind, path);
  std::string chosen = *m_path;
  m_path.reset();
  if (!m_shown.ChooseFile(kind, chosen))
    return false;
  path = chosen;
  return true;
}
