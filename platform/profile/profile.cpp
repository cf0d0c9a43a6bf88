/*
 * Keeps entries as text in one map keyed by section and entry, so integers go through the string
 * writer and are parsed again on each read.
 */
#include "platform/profile/profile.h"

#include <cstdlib>

int MemoryProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                 int defaultValue) {
  auto it = m_entries.find({section, entry});
  if (it == m_entries.end())
    return defaultValue;
  // Only a missing entry gives the default: "12abc" reads as 12, and a text with no number in
  // front as 0.
  return static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

bool MemoryProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                    int value) {
  return WriteProfileString(section, entry, std::to_string(value));
}

std::string MemoryProfile::GetProfileString(const std::string& section, const std::string& entry,
                                            const std::string& defaultValue) {
  auto it = m_entries.find({section, entry});
  return it == m_entries.end() ? defaultValue : it->second;
}

bool MemoryProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                       const std::string& value) {
  m_entries[{section, entry}] = value;
  // Logged even when the value stays the same; Set leaves no record.
  m_writes.push_back(section + "/" + entry + "=" + value);
  return true;
}
