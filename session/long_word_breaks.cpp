#include "session/long_word_breaks.h"

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a piece of `word` from `start` ends: after its last separator within `most`, or at `most`
// moved back to the start of a character.
size_t PieceEnd(const std::string& word, size_t start, size_t most) {
  const size_t limit = start + most;
  for (size_t at = limit; at > start + 1; --at)
    if (word[at - 1] == '/' || word[at - 1] == '\\')
      return at;
  size_t at = limit;
  while (at > start + 1 && IsContinuationByte(word[at]))
    --at;
  return at;
}

std::string BrokenWord(const std::string& word, size_t most) {
  std::string out;
  size_t start = 0;
  while (word.size() - start > most) {
    const size_t end = PieceEnd(word, start, most);
    out += word.substr(start, end - start) + "\n";
    start = end;
  }
  return out + word.substr(start);
}

}  // namespace

std::string BreakLongWords(const std::string& text, size_t most) {
  if (most == 0)
    return text;
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    if (IsSpace(text[at])) {
      out += text[at++];
      continue;
    }
    size_t end = at;
    while (end < text.size() && !IsSpace(text[end]))
      ++end;
    out += BrokenWord(text.substr(at, end - at), most);
    at = end;
  }
  return out;
}
