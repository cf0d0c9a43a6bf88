// The question asked before a file that is there is replaced, and the answer that a run which
// cannot ask gives to it (the command line, a GUI still starting): yes only with --force.
#pragma once

#include <string>

// "\"PATH\" already exists. Replace it?"
std::string ReplaceQuestionText(const std::string& path);

// Said after the question: "Yes (--force)." or "No: give --force to allow it."
const char* ForcedAnswerText(bool force);
