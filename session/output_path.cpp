/*
 * Tests for a special file before anything else, so the question is never asked about one.
 */
#include "session/output_path.h"

#include "files/path_checks.h"
#include "session/replace_question.h"

OutputPlace JudgeOutputPath(const std::string& path,
                            const std::function<bool(const std::string& question)>& mayReplace,
                            std::string& refusal) {
  if (const std::string special = SpecialFileKindAt(path); !special.empty()) {
    refusal = SpecialFileRefusalText(path, special);
    return OutputPlace::kRefused;
  }
  if (!PathExists(path) || NamesAFolder(path))
    return OutputPlace::kFree;
  // A no leaves `refusal` untouched, so only kRefused brings a line to show.
  return mayReplace(ReplaceQuestionText(path)) ? OutputPlace::kReplaced : OutputPlace::kDeclined;
}
