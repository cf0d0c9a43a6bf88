#include "win32/dump_progress_dlg.h"

#include <commctrl.h>

#include "platform/clock/cancel_request.h"
#include "platform/clock/clock.h"
#include "platform/files/wide_path.h"
#include "transfer/progress_text.h"
#include "win32/resource.h"

namespace {

HWND g_progressDialog = nullptr;
// The request of the transfer whose progress window is up.
CancelRequest* g_progressCancel = nullptr;

void SetLine(HWND dialog, const std::string& text) {
  SetDlgItemTextW(dialog, IDC_PROGRESS_TEXT, WidePath(text).c_str());
}

void AskToStop(HWND dialog) {
  if (!g_progressCancel || g_progressCancel->Requested())
    return;
  g_progressCancel->Request();
  EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
  SetLine(dialog, "Stopping the transfer...");
}

INT_PTR CALLBACK ProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      // Cancel and Esc ask the transfer to stop; the window goes when the transfer has ended.
      if (LOWORD(wParam) == IDCANCEL)
        AskToStop(dialog);
      return TRUE;
    case WM_CLOSE:
      // Closed by other means than its button (Alt+F4, the window list): Cancel too.
      AskToStop(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

HWND CurrentProgressDialog() {
  return g_progressDialog;
}

Win32ProgressWindow::Win32ProgressWindow(CancelRequest& cancel)
    : m_cancel(cancel),
      m_dialog(CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_DUMP_PROGRESS),
                                  nullptr, ProgressProc, 0)) {
  if (m_dialog) {
    g_progressDialog = m_dialog;
    g_progressCancel = &m_cancel;
  }
}

Win32ProgressWindow::~Win32ProgressWindow() {
  if (m_dialog) {
    if (g_progressDialog == m_dialog) {
      g_progressDialog = nullptr;
      g_progressCancel = nullptr;
    }
    DestroyWindow(m_dialog);
  }
}

void Win32ProgressWindow::SetRange(uint16_t upper) {
  m_upper = upper;
  // An empty range would leave the bar undrawn; an empty bar of one step stands for it.
  SendDlgItemMessageW(m_dialog, IDC_PROGRESS, PBM_SETRANGE, 0,
                      MAKELPARAM(0, upper > 0 ? upper : 1));
  ::SetLine(m_dialog, ProgressText(0, upper, 0));
}

void Win32ProgressWindow::Show() {
  m_startMs = DefaultSteadyClock().NowMs();
  ShowWindow(m_dialog, SW_SHOW);
  // The transfer keeps the thread from here on; the window is drawn at once.
  UpdateWindow(m_dialog);
}

void Win32ProgressWindow::SetLine(const std::string& line) {
  ::SetLine(m_dialog, line);
}

void Win32ProgressWindow::SetPos(int pos) {
  SendDlgItemMessageW(m_dialog, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(pos), 0);
  // After block `pos` (counted from 0), pos + 1 have gone. Once the user has asked to stop, the
  // line says so until the window goes.
  if (m_cancel.Requested())
    return;
  const uint64_t now = DefaultSteadyClock().NowMs();
  ::SetLine(m_dialog, ProgressText(pos + 1, m_upper, now > m_startMs ? now - m_startMs : 0));
}
