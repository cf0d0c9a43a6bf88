// A message box that wraps only at spaces cuts a word wider than itself at its edge: a long path
// loses its end, the file's own name. Such words are broken onto lines of their own first.
#pragma once

#include <cstddef>
#include <string>

inline constexpr size_t kLongestBoxWord = 60;

// `text` with every run of more than `most` characters without a space or line break broken
// into lines of at most `most`, each break after a "/" or "\" where the piece has one, so that a
// path goes on folder by folder. Multi-byte UTF-8 characters are never split.
std::string BreakLongWords(const std::string& text, size_t most = kLongestBoxWord);
