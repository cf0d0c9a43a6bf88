// The application profile: named sections of integer and string entries that outlive a run.
// The GUI and the command line keep one with QSettings and hand it to whoever reads or writes an
// entry; tests use MemoryProfile.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class Profile {
 public:
  virtual ~Profile() = default;
  virtual int GetProfileInt(const std::string& section, const std::string& entry,
                            int defaultValue) = 0;
  virtual bool WriteProfileInt(const std::string& section, const std::string& entry, int value) = 0;
  virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                       const std::string& defaultValue) = 0;
  virtual bool WriteProfileString(const std::string& section, const std::string& entry,
                                  const std::string& value) = 0;
  // What went wrong with the file the entries are kept in, and where: "cannot read PATH: ...",
  // "cannot parse PATH: ..." or "cannot write PATH: ..."; empty while nothing has.
  virtual std::string Problem() { return ""; }
};

// Keeps the entries in memory and records every write in order ("SECTION/ENTRY=value").
class MemoryProfile : public Profile {
 public:
  int GetProfileInt(const std::string& section, const std::string& entry,
                    int defaultValue) override;
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override;
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;

  void Set(const std::string& section, const std::string& entry, const std::string& value) {
    m_entries[{section, entry}] = value;
  }
  const std::vector<std::string>& Writes() const { return m_writes; }

 private:
  std::map<std::pair<std::string, std::string>, std::string> m_entries;
  std::vector<std::string> m_writes;
};
