// Whether a file the program writes may go at a path: the same judgement for every such file (a
// received dump or WAV file, a converted file, a picture, the log). A special file (a pipe, a
// device) is never replaced, whatever the options; anything else there (a file, a link, which is
// replaced and never followed) only when the question about it is answered yes. A folder is left
// to the caller: a dump's name may still get an extension, a log's may not.
#pragma once

#include <functional>
#include <string>

enum class OutputPlace {
  kFree,      // nothing is there
  kReplaced,  // something is there, and may be replaced: the question was answered yes
  kDeclined,  // the question was answered no
  kRefused,   // a special file is there: the line that says so is in `refusal`
};

// `mayReplace` is asked "\"PATH\" already exists. Replace it?" and gives true for yes.
OutputPlace JudgeOutputPath(const std::string& path,
                            const std::function<bool(const std::string& question)>& mayReplace,
                            std::string& refusal);
