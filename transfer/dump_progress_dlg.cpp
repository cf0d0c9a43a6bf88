/*
 * Drives a progress window that may be absent: without one, SetProgress does nothing and still
 * returns 0.
 */
#include "transfer/dump_progress_dlg.h"

int CDumpProgressDlg::StartProgress(uint16_t nUpper) {
  m_progress = m_ui.CreateProgressWindow();
  if (m_progress) {
    m_progress->SetRange(nUpper);
    m_progress->Show();
  }
  return 0;
}

int CDumpProgressDlg::SetProgress(int nPos) {
  if (m_progress)
    m_progress->SetPos(nPos);
  return 0;
}
