#include "cli/unknown_word.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t kMostEdits = 2;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Edits (insert, delete, replace, swap of two neighbours) that turn a into b.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i)
    d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j)
    d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string UnknownCommandText(const std::string& word,
                               const std::vector<std::string>& candidates) {
  std::string text = "unknown command \"" + word + "\"";
  // Very short words are near everything; they get no guess.
  if (word.size() < 2)
    return text;
  const std::string lower = Lower(word);
  const std::string* best = nullptr;
  size_t bestDistance = kMostEdits + 1;
  for (const std::string& candidate : candidates) {
    const size_t distance = EditDistance(lower, candidate);
    if (distance < bestDistance && distance < candidate.size()) {
      best = &candidate;
      bestDistance = distance;
    }
  }
  if (best)
    text += " (did you mean \"" + *best + "\"?)";
  return text;
}
