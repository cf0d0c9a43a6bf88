#include "app/string_table.h"

#include <string_view>

#include "app/command_ids.h"

namespace {

struct StringEntry {
  int id;
  const char* text;
};

constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "tamblo\n\nTamblo\n\n\nTamblo.Document\nTamblo Document"},
    {AFX_IDS_APP_TITLE, "tamblo"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_TRANSFER_SEND, "Transfer a sound file to FZ\nSend"},
    {ID_TRANSFER_GET, "Transfer a sound file from FZ\nReceive"},
    {ID_TRANSFER_MIDI, "Set MIDI driver"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
};

std::string Part(std::string_view text, int n) {
  for (; n > 0; --n) {
    const size_t newline = text.find('\n');
    if (newline == std::string_view::npos)
      return {};
    text.remove_prefix(newline + 1);
  }
  return std::string(text.substr(0, text.find('\n')));
}

}  // namespace

std::string LoadResString(int id) {
  for (const StringEntry& entry : kStrings)
    if (entry.id == id)
      return entry.text;
  return {};
}

std::string CommandPrompt(int id) {
  return Part(LoadResString(id), 0);
}

std::string CommandTooltip(int id) {
  return Part(LoadResString(id), 1);
}
