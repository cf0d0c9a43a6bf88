// The GUI's string table: the application title, the idle prompt, the document string and each
// command's text (a status-bar prompt, then after a newline the tooltip of its toolbar button).
#pragma once

#include <string>

// The text of string `id`, or an empty text when the table has none.
std::string LoadResString(int id);
// The part of a command's text before the newline: what the status bar shows.
std::string CommandPrompt(int id);
// The part after the newline: the tooltip; empty when the command has none.
std::string CommandTooltip(int id);
