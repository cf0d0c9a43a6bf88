/*
 * Answers one open request from the stored path, then empties it.
 */
#include "session/preset_file_choice.h"

bool PresetFileChoice::ChooseFile(FileDialogKind kind, std::string& path) {
  if (kind != FileDialogKind::kOpen || !m_path)
    return Shown().ChooseFile(kind, path);
  path = *m_path;
  m_path.reset();
  return true;
}
