// What the command line says about a word that is neither a command nor a file: the nearest
// command, when one is near enough to be what was meant.
#pragma once

#include <string>
#include <vector>

// "unknown command \"devcies\" (did you mean \"devices\"?)", or without the question when no
// candidate is within two edits (a swap of neighbours counting as one).
std::string UnknownCommandText(const std::string& word, const std::vector<std::string>& candidates);
