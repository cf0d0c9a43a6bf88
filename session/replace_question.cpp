/*
 * Words the replace question and its forced answer, which ProgramRun::Make joins.
 */
#include "session/replace_question.h"

std::string ReplaceQuestionText(const std::string& path) {
  return "\"" + path + "\" already exists. Replace it?";
}

const char* ForcedAnswerText(bool force) {
  return force ? "Yes (--force)." : "No: give --force to allow it.";
}
