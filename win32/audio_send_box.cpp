#include "win32/audio_send_box.h"

#include <vector>

#include "platform/files/wide_path.h"
#include "session/gui_playback.h"
#include "session/long_word_breaks.h"
#include "win32/resource.h"
#include "win32/win32_user_interface.h"

namespace {

// What the dialog is shown with and what it hands back.
struct AudioSendDialog {
  const AudioSendFacts& facts;
  std::vector<AudioSendRateItem> rates;
  std::vector<AudioSendChannelItem> channels;
  AudioSendAnswer answer;
  // Listen's: none when the box has no playback.
  GuiPlayback* playback = nullptr;
  Profile* profile = nullptr;
  UserInterface* ui = nullptr;
};

// A long file name goes on under itself rather than past the box's edge.
void SetText(HWND dialog, int id, const std::string& text) {
  SetDlgItemTextW(dialog, id, WidePath(BreakLongWords(text)).c_str());
}

void AddItem(HWND combo, const std::string& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePath(text).c_str()));
}

void OnInitDialog(HWND dialog, const AudioSendDialog& shown) {
  SetWindowTextW(dialog, WidePath(ResourceString(AFX_IDS_APP_TITLE)).c_str());
  SendDlgItemMessageW(dialog, IDC_AUDIO_ICON, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_QUESTION)), 0);
  SetText(dialog, IDC_AUDIO_QUESTION, shown.facts.question);
  SetText(dialog, IDC_AUDIO_NOTE, AudioSendNote(shown.facts));
  const HWND rate = GetDlgItem(dialog, IDC_AUDIO_RATE);
  for (const AudioSendRateItem& item : shown.rates)
    AddItem(rate, item.text);
  SendMessageW(rate, CB_SETCURSEL, 0, 0);
  // A file of one channel (or more than two) has no channel to choose.
  const HWND channel = GetDlgItem(dialog, IDC_AUDIO_CHANNEL);
  for (const AudioSendChannelItem& item : shown.channels)
    AddItem(channel, item.text);
  SendMessageW(channel, CB_SETCURSEL, 0, 0);
  const int show = shown.channels.empty() ? SW_HIDE : SW_SHOW;
  ShowWindow(channel, show);
  ShowWindow(GetDlgItem(dialog, IDC_AUDIO_CHANNEL_LABEL), show);
  // No only for a file the Send takes as it is; Yes then stands in its place, beside Cancel.
  if (!shown.facts.canSendAsItIs) {
    const HWND no = GetDlgItem(dialog, IDNO);
    RECT place{};
    GetWindowRect(no, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    EnableWindow(no, FALSE);
    ShowWindow(no, SW_HIDE);
    SetWindowPos(GetDlgItem(dialog, IDYES), nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  }
  if (!shown.playback || !shown.ui || shown.facts.path.empty())
    ShowWindow(GetDlgItem(dialog, IDC_AUDIO_LISTEN), SW_HIDE);
}

// The entry chosen in `combo`, 0 when none is.
size_t Chosen(HWND dialog, int combo) {
  const LRESULT chosen = SendDlgItemMessageW(dialog, combo, CB_GETCURSEL, 0, 0);
  return chosen == CB_ERR ? 0 : static_cast<size_t>(chosen);
}

// The question names the rate chosen.
void OnRateChosen(HWND dialog, const AudioSendDialog& shown) {
  const size_t rate = Chosen(dialog, IDC_AUDIO_RATE);
  if (rate < shown.rates.size())
    SetText(dialog, IDC_AUDIO_QUESTION, AudioSendQuestionAt(shown.facts, shown.rates[rate].rate));
}

PrepareOptions ChosenOptions(HWND dialog, const AudioSendDialog& shown) {
  PrepareOptions options;
  const size_t rate = Chosen(dialog, IDC_AUDIO_RATE);
  if (rate < shown.rates.size())
    options.targetRate = shown.rates[rate].rate;
  const size_t channel = Chosen(dialog, IDC_AUDIO_CHANNEL);
  if (channel < shown.channels.size())
    options.channel = shown.channels[channel].channel;
  return options;
}

void OnYes(HWND dialog, AudioSendDialog& shown) {
  shown.answer.action = AudioSendAction::kConvert;
  shown.answer.options = ChosenOptions(dialog, shown);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    OnInitDialog(dialog, *reinterpret_cast<AudioSendDialog*>(lParam));
    return TRUE;
  }
  auto* shown = reinterpret_cast<AudioSendDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message != WM_COMMAND || !shown)
    return FALSE;
  switch (LOWORD(wParam)) {
    case IDC_AUDIO_LISTEN:
      // The box stays open: the user may listen to another rate or channel next.
      if (shown->playback && shown->ui)
        shown->playback->Listen(shown->facts.path, ChosenOptions(dialog, *shown), shown->profile,
                                *shown->ui);
      return TRUE;
    case IDC_AUDIO_RATE:
      if (HIWORD(wParam) != CBN_SELCHANGE)
        return FALSE;
      OnRateChosen(dialog, *shown);
      return TRUE;
    case IDYES:
      OnYes(dialog, *shown);
      break;
    case IDNO:
      if (!shown->facts.canSendAsItIs)
        return TRUE;
      shown->answer.action = AudioSendAction::kAsItIs;
      break;
    case IDCANCEL:  // Esc and the close box too
      shown->answer.action = AudioSendAction::kCancel;
      break;
    default:
      return FALSE;
  }
  EndDialog(dialog, LOWORD(wParam));
  return TRUE;
}

}  // namespace

AudioSendAnswer Win32AudioSendBox::Ask(const AudioSendFacts& facts) {
  AudioSendDialog shown{
      facts, AudioSendRateItems(facts), AudioSendChannelItems(facts), {}, m_playback, m_profile,
      m_ui};
  const INT_PTR result =
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_AUDIO_SEND), m_owner,
                      DialogProc, reinterpret_cast<LPARAM>(&shown));
  if (m_playback)
    m_playback->Stop();
  if (result <= 0)
    shown.answer.action = AudioSendAction::kCancel;  // the dialog could not be made
  return shown.answer;
}
