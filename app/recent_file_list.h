// The recent-file list of the profile: up to four paths, the latest first. It is kept from one
// run to the next but shown nowhere, since the menu has no place for it.
#pragma once

#include <string>
#include <vector>

#include "platform/profile/profile.h"

class RecentFileList {
 public:
  explicit RecentFileList(size_t size) : m_size(size) {}
  // Section "Recent File List", entries "File1" ... "File<size>".
  void ReadList(Profile& profile);
  void WriteList(Profile& profile) const;
  // Puts `path` first, dropping an older entry for the same path and the oldest beyond the size.
  void Add(const std::string& path);
  const std::vector<std::string>& Entries() const { return m_entries; }

 private:
  size_t m_size;
  std::vector<std::string> m_entries;
};
