#include "app/recent_file_list.h"

#include <algorithm>

namespace {
constexpr const char* kSection = "Recent File List";
std::string EntryName(size_t i) {
  return "File" + std::to_string(i + 1);
}
}  // namespace

void RecentFileList::ReadList(Profile& profile) {
  m_entries.clear();
  for (size_t i = 0; i < m_size; ++i) {
    std::string path = profile.GetProfileString(kSection, EntryName(i), "");
    if (!path.empty())
      m_entries.push_back(std::move(path));
  }
}

void RecentFileList::WriteList(Profile& profile) const {
  for (size_t i = 0; i < m_size; ++i)
    profile.WriteProfileString(kSection, EntryName(i), i < m_entries.size() ? m_entries[i] : "");
}

void RecentFileList::Add(const std::string& path) {
  m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
  m_entries.insert(m_entries.begin(), path);
  if (m_entries.size() > m_size)
    m_entries.resize(m_size);
}
