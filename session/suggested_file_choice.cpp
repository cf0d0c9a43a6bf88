/*
 * The suggestion is spent on the first open dialog, even a cancelled one; a cancel leaves the
 * caller's `path` untouched.
 */
#include "session/suggested_file_choice.h"

bool SuggestedFileChoice::ChooseFile(FileDialogKind kind, std::string& path) {
  if (kind != FileDialogKind::kOpen || !m_path)
    return Shown().ChooseFile(kind, path);
  std::string chosen = *m_path;
  m_path.reset();
  if (!Shown().ChooseFile(kind, chosen))
    return false;
  path = chosen;
  return true;
}
