// A UTF-8 path as std::filesystem takes it: the wide form on Windows, the same bytes elsewhere.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The other way: a path std::filesystem made, as UTF-8.
inline std::string Utf8PathText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}
