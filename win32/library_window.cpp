/*
 * Shows the catalogue in a window with a search box, a list, a waveform and buttons, and turns
 * clicks, keys and dropped files into calls on m_browser or m_owner. WindowProc ties the window to
 * its object and passes messages to Handle. The list holds no text of its own: a row number
 * indexes m_browser.Rows(), whose value indexes Entries(), and the cell text is fetched as it is
 * drawn. Whatever changes the rows must therefore be followed by ShowRows. SelectionChanged brings
 * the buttons, waveform and playhead into line with the selected entries.
 */
#include "win32/library_window.h"

#include <commctrl.h>
#include <shlobj.h>

#include <chrono>

#include "files/waveform_picture.h"
#include "platform/files/wide_path.h"
#include "win32/resource.h"
#include "win32/waveform_gdi.h"

namespace {

constexpr wchar_t kWindowClass[] = L"LibraryWindow";
constexpr wchar_t kWaveformClass[] = L"LibraryWaveform";
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 500;
constexpr int kMargin = 8;
constexpr int kRowHeight = 24;
constexpr int kWaveformHeight = 100;
// One width per LibraryColumn value, in that order. If the column count grows without a width
// being added, the new column gets width 0 and does not show.
constexpr int kColumnWidths[kLibraryColumnCount] = {130, 110, 80, 70, 60, 80, 120, 360};

struct LibraryButton {
  UINT id;
  const wchar_t* text;
};
constexpr LibraryButton kButtons[] = {
    {IDC_LIBRARY_OPEN, L"&Open"},     {IDC_LIBRARY_SEND, L"&Send"},
    {IDC_LIBRARY_PLAY, L"&Play"},     {IDC_LIBRARY_CONVERT, L"&Convert to WAV\u2026"},
    {IDC_LIBRARY_REVEAL, L"&Reveal"}, {IDC_LIBRARY_TAG, L"&Tag\u2026"},
};
// Matched by index to kButtons: Layout gives m_buttons[i] the width at i. A button added there
// needs its width here at the same place, or Layout would read past the end.
constexpr int kButtonWidths[] = {70, 70, 70, 120, 70, 70};

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The Tag dialog: one line of tags, separated by commas.
INT_PTR CALLBACK TagDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // lParam is the address of the caller's string, kept until OK fills it. The string must
      // outlive the dialog, which OnCommand's local does because DialogBoxParamW returns only
      // after the dialog has ended.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* text = reinterpret_cast<std::wstring*>(GetWindowLongPtrW(dialog, DWLP_USER));
        const HWND edit = GetDlgItem(dialog, IDC_LIBRARY_TAGS);
        // One character more than the text, for the terminating zero GetWindowTextW writes; the
        // resize below drops it. For "a,b" the buffer is 4 long and the result 3.
        text->assign(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        GetWindowTextW(edit, text->data(), static_cast<int>(text->size()));
        text->resize(text->size() - 1);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Empty when the user cancels or the choice has no file system path; the caller then converts
// nothing. The new dialog style needs COM initialised on the calling thread.
std::string ChooseFolder(HWND owner) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = L"Convert to WAV into";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen)
    return "";
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  return ok ? Utf8Text(path) : "";
}

}  // namespace

LibraryWindow::LibraryWindow(LibraryWindowOwner& owner, std::string cataloguePath)
    : m_owner(owner), m_browser(std::move(cataloguePath), NowSeconds) {}

// DestroyWindow calls back into Handle, whose WM_DESTROY case stops the timer and clears m_window,
// so it has to run here, while the members still exist.
LibraryWindow::~LibraryWindow() {
  if (m_window)
    DestroyWindow(m_window);
}

bool LibraryWindow::Show() {
  if (!m_window) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The static's initialiser runs once per process, so both classes are registered a single time
    // however many objects exist. A failure is remembered too: later calls return false without
    // trying again.
    static const bool registered = [instance] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = WindowProc;
      wc.hInstance = instance;
      wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
      wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      wc.lpszClassName = kWindowClass;
      WNDCLASSEXW wave = wc;
      wave.lpfnWndProc = WaveformProc;
      wave.hIcon = nullptr;
      wave.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      wave.lpszClassName = kWaveformClass;
      return RegisterClassExW(&wc) != 0 && RegisterClassExW(&wave) != 0;
    }();
    if (!registered)
      return false;
    m_window =
        CreateWindowExW(WS_EX_ACCEPTFILES, kWindowClass, L"Library", WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, 1000, 600, nullptr, nullptr, instance, this);
    if (!m_window)
      return false;
  }
  ShowWindow(m_window, SW_SHOW);
  SetForegroundWindow(m_window);
  // The keys go to the table: Down selects the first entry.
  SetFocus(m_list);
  return true;
}

bool LibraryWindow::OnCreate() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
  // Children start with size 0 and get their places from Layout at the next WM_SIZE. The id
  // travels in the menu parameter, as Win32 has it for child windows; the final this is for
  // WaveformProc, which stores it.
  const auto child = [&](DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style,
                         UINT id) {
    HWND made =
        CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    if (made)
      SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return made;
  };
  m_search = child(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, IDC_LIBRARY_SEARCH);
  SendMessageW(m_search, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(L"Search names, file names, tags and notes"));
  m_list = child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                 WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, IDC_LIBRARY_LIST);
  m_waveform = child(WS_EX_CLIENTEDGE, kWaveformClass, L"", 0, IDC_LIBRARY_WAVEFORM);
  m_status = child(0, L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, IDC_LIBRARY_STATUS);
  for (const LibraryButton& button : kButtons)
    m_buttons.push_back(child(0, L"BUTTON", button.text, WS_TABSTOP | BS_PUSHBUTTON, button.id));
  if (!m_search || !m_list || !m_waveform || !m_status)
    return false;
  ListView_SetExtendedListViewStyle(m_list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (int c = 0; c < kLibraryColumnCount; ++c) {
    const std::wstring title = WidePath(LibraryColumnTitle(static_cast<LibraryColumn>(c)));
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = (c >= 2 && c <= 5) ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = kColumnWidths[c];
    column.pszText = const_cast<wchar_t*>(title.c_str());
    ListView_InsertColumn(m_list, c, &column);
  }
  const CatalogueResult opened = m_browser.Load();
  ShowRows();
  if (!opened.Ok())
    Say({opened.text});
  SelectionChanged();
  SetTimer(m_window, kRefreshTimer, kRefreshMs, nullptr);
  return true;
}

// The buttons and waveform are placed from the bottom up, and the list gets what is left. In a
// client area of 1000 by 600 the list runs from y 36 to 456, the waveform from 460 to 560, and the
// buttons start at 568. The six buttons leave x at 502, so the status text runs from 510 to 992.
void LibraryWindow::Layout() {
  RECT client;
  GetClientRect(m_window, &client);
  const int width = client.right - 2 * kMargin;
  int y = kMargin;
  MoveWindow(m_search, kMargin, y, width, kRowHeight - 2, TRUE);
  y += kRowHeight + kMargin / 2;
  const int bottomRow = client.bottom - kMargin - kRowHeight;
  const int waveTop = bottomRow - kMargin - kWaveformHeight;
  MoveWindow(m_list, kMargin, y, width, waveTop - kMargin / 2 - y, TRUE);
  MoveWindow(m_waveform, kMargin, waveTop, width, kWaveformHeight, TRUE);
  int x = kMargin;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    MoveWindow(m_buttons[i], x, bottomRow, kButtonWidths[i], kRowHeight, TRUE);
    x += kButtonWidths[i] + kMargin / 2;
  }
  MoveWindow(m_status, x + kMargin, bottomRow + 4, client.right - x - 2 * kMargin, kRowHeight - 4,
             TRUE);
}

void LibraryWindow::ShowRows() {
  const std::vector<int64_t> selected = SelectedIds();
  // Row -1 stands for all rows. State changes here and below send notifications at once, so
  // SelectionChanged can run in the middle of this method.
  ListView_SetItemState(m_list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetItemCountEx(m_list, static_cast<int>(m_browser.Rows().size()),
                          LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  // The selection stays on the same entries.
  for (size_t row = 0; row < m_browser.Rows().size(); ++row) {
    const int64_t id = m_browser.Entries()[m_browser.Rows()[row]].id;
    for (int64_t wanted : selected)
      if (wanted == id)
        ListView_SetItemState(m_list, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
  }
  InvalidateRect(m_list, nullptr, FALSE);
  // Puts the browser's count text in the status line, so a caller with a message of its own must
  // call Say after ShowRows, not before.
  Say({});
}

// Walks the list from before the first row, each hit being the start of the next search, so the
// ids come in row order. The bounds check matters when Rows() has already become shorter than the
// list knows, as between SetFilterText and ShowRows.
std::vector<int64_t> LibraryWindow::SelectedIds() const {
  std::vector<int64_t> ids;
  if (!m_list)
    return ids;
  for (int row = ListView_GetNextItem(m_list, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(m_list, row, LVNI_SELECTED))
    if (static_cast<size_t>(row) < m_browser.Rows().size())
      ids.push_back(m_browser.Entries()[m_browser.Rows()[static_cast<size_t>(row)]].id);
  return ids;
}

const LibraryEntry* LibraryWindow::FirstSelected() const {
  const std::vector<int64_t> ids = SelectedIds();
  return ids.empty() ? nullptr : m_browser.EntryById(ids.front());
}

void LibraryWindow::SelectionChanged() {
  const std::vector<int64_t> ids = SelectedIds();
  for (HWND button : m_buttons)
    EnableWindow(button, ids.empty() ? FALSE : TRUE);
  m_peaks = WaveformPeaks();
  // Only a single selected entry gets a waveform. With none or several, entry is null,
  // ReadWaveform is not called and the playhead is set to -1.0.
  const LibraryEntry* entry = ids.size() == 1 ? m_browser.EntryById(ids.front()) : nullptr;
  m_hasWaveform = entry && LibraryBrowser::ReadWaveform(*entry, m_peaks);
  m_playhead = m_hasWaveform ? LibraryPlayheadFor(m_playShown, entry->path) : -1.0;
  InvalidateRect(m_waveform, nullptr, TRUE);
  // Must come after the loop above, which disables Play along with the other buttons when nothing
  // is selected; this enables it again while something is playing.
  ShowPlayButton();
}

void LibraryWindow::ShowPlayButton() {
  const HWND button = GetDlgItem(m_window, IDC_LIBRARY_PLAY);
  SetWindowTextW(button,
                 WidePath(m_playShown.playing ? kLibraryStopText : kLibraryPlayText).c_str());
  // Stop stays possible with nothing selected.
  EnableWindow(button, m_playShown.playing || FirstSelected() ? TRUE : FALSE);
}

// The selected entry's path goes to the owner even while another file is playing; the playing
// file's path stands in when nothing is selected. With neither, nothing happens.
void LibraryWindow::PlaySelected() {
  const LibraryEntry* entry = FirstSelected();
  if (m_playShown.playing || entry)
    m_owner.PlayOrStopLibraryFile(entry ? entry->path : m_playShown.path);
}

void LibraryWindow::FollowPlayback(const GuiPlayback& playback, const PlaybackView& tick) {
  if (!m_window)
    return;
  m_playShown = LibraryPlayShown(playback, tick, m_playShown);
  const std::vector<int64_t> ids = SelectedIds();
  const LibraryEntry* entry = ids.size() == 1 ? m_browser.EntryById(ids.front()) : nullptr;
  const double playhead =
      m_hasWaveform && entry ? LibraryPlayheadFor(m_playShown, entry->path) : -1.0;
  if (playhead != m_playhead) {
    m_playhead = playhead;
    InvalidateRect(m_waveform, nullptr, TRUE);
  }
  ShowPlayButton();
  if (!m_playShown.statusText.empty())
    Say({m_playShown.statusText});
}

// Joins the lines with two spaces, so "a" and "b" give "a  b". An empty list brings back the
// browser's count text, but a list holding one empty string blanks the line.
void LibraryWindow::Say(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "  ") + line;
  SetWindowTextW(m_status, WidePath(lines.empty() ? m_browser.CountText() : text).c_str());
}

void LibraryWindow::OnCommand(UINT id) {
  const LibraryEntry* entry = FirstSelected();
  switch (id) {
    case IDC_LIBRARY_OPEN:
      if (entry)
        m_owner.OpenLibraryFile(entry->path);
      break;
    case IDC_LIBRARY_SEND:
      if (entry)
        m_owner.SendLibraryFile(entry->path);
      break;
    case IDC_LIBRARY_PLAY:
      PlaySelected();
      break;
    case IDC_LIBRARY_CONVERT:
      if (const std::string folder = ChooseFolder(m_window); !folder.empty())
        Say(m_browser.ConvertToWav(SelectedIds(), folder));
      break;
    case IDC_LIBRARY_REVEAL:
      if (entry) {
        // The quotes keep a path with spaces or commas in one piece, as in /select,"C:\My
        // Voices\a.wav". Explorer opens the folder with that file marked.
        const std::wstring arguments = L"/select,\"" + WidePath(entry->path) + L"\"";
        ShellExecuteW(m_window, L"open", L"explorer.exe", arguments.c_str(), nullptr,
                      SW_SHOWNORMAL);
      }
      break;
    case IDC_LIBRARY_TAG: {
      std::wstring tags;
      // entry is only tested, before the dialog opens. While it is up, the refresh timer still
      // runs and may change the entries, so the ids are read afresh afterwards.
      if (entry &&
          DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LIBRARY_TAG), m_window,
                          TagDialogProc, reinterpret_cast<LPARAM>(&tags)) == IDOK) {
        const CatalogueResult result = m_browser.AddTags(SelectedIds(), Utf8Text(tags));
        ShowRows();
        if (!result.Ok())
          Say({result.text});
      }
      break;
    }
    default:
      break;
  }
}

LRESULT LibraryWindow::OnNotify(NMHDR* header) {
  if (header->hwndFrom != m_list)
    return 0;
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
      const size_t row = static_cast<size_t>(info->item.iItem);
      if ((info->item.mask & LVIF_TEXT) && row < m_browser.Rows().size()) {
        const LibraryEntry& entry = m_browser.Entries()[m_browser.Rows()[row]];
        m_cell = WidePath(LibraryCellText(entry, static_cast<LibraryColumn>(info->item.iSubItem)));
        // Copies into the list's buffer and cuts to fit: a cchTextMax of 260 leaves 259 characters
        // and the terminating zero.
        lstrcpynW(info->item.pszText, m_cell.c_str(), info->item.cchTextMax);
      }
      return 0;
    }
    case LVN_COLUMNCLICK: {
      const auto column =
          static_cast<LibraryColumn>(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      const bool ascending = column == m_browser.SortColumn() ? !m_browser.SortAscending() : true;
      m_browser.SetSort(column, ascending);
      ShowRows();
      return 0;
    }
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      SelectionChanged();
      return 0;
    case NM_DBLCLK:
      OnCommand(IDC_LIBRARY_OPEN);
      return 0;
    case LVN_KEYDOWN:
      // Space plays or stops, as it does in the main window.
      if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_SPACE)
        PlaySelected();
      return 0;
    default:
      return 0;
  }
}

void LibraryWindow::OnDropFiles(HDROP drop) {
  std::vector<std::string> paths;
  // The index 0xFFFFFFFF asks for the number of files, and a null buffer for a name's length
  // without its terminating zero. A name of 5 characters thus needs a buffer of 6.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    DragQueryFileW(drop, i, name.data(), length + 1);
    name.resize(length);
    paths.push_back(Utf8Text(name));
  }
  DragFinish(drop);
  const std::vector<std::string> lines = m_browser.AddDropped(paths);
  ShowRows();
  Say(lines);
}

void LibraryWindow::PaintWaveform(HDC dc, const RECT& client) {
  if (!m_hasWaveform)
    return;
  const RECT area{client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
  DrawWaveformGdi(dc, area, m_peaks, m_playhead);
}

LRESULT LibraryWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // Layout spends 180 pixels of height on all but the list, so a client area 320 high still
      // leaves it 140.
      info->ptMinTrackSize = POINT{640, 360};
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_LIBRARY_SEARCH && HIWORD(wParam) == EN_CHANGE) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(m_search)) + 1, L'\0');
        GetWindowTextW(m_search, text.data(), static_cast<int>(text.size()));
        text.resize(text.size() - 1);
        m_browser.SetFilterText(Utf8Text(text));
        ShowRows();
        SelectionChanged();
      } else {
        OnCommand(LOWORD(wParam));
      }
      return 0;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_TIMER:
      // The rows are rebuilt only when Refresh returns true; otherwise the status line keeps its
      // message. The timer goes on while WM_CLOSE has the window hidden.
      if (wParam == kRefreshTimer && m_browser.Refresh()) {
        ShowRows();
        SelectionChanged();
      }
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLOSE:
      // Closing hides it: View > Library shows it again as it was.
      ShowWindow(m_window, SW_HIDE);
      return 0;
    case WM_DESTROY:
      KillTimer(m_window, kRefreshTimer);
      m_window = nullptr;
      return 0;
    default:
      return DefWindowProcW(m_window, message, wParam, lParam);
  }
}

LRESULT CALLBACK LibraryWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<LibraryWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here and not left to Show(): OnCreate runs before CreateWindowExW returns and needs
    // m_window as the children's parent.
    self->m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<LibraryWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages, WM_GETMINMAXINFO among them, arrive before WM_NCCREATE has stored the object.
  // They need the window argument, as there is no m_window to use.
  if (!self || !self->m_window)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT CALLBACK LibraryWindow::WaveformProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  if (message == WM_PAINT) {
    auto* self = reinterpret_cast<LibraryWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even without an object: they mark the area as drawn, and without
    // them WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    if (self)
      self->PaintWaveform(dc, client);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
