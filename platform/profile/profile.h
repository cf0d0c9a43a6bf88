// The application profile: named sections of integer and string entries that outlive a run.
// The GUI and the command line install one kept with QSettings; tests use MemoryProfile.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/install_guard.h"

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

// The installed profile is not owned. Null when none is installed: whoever needs the profile
// then fails (a front end installs one before it reads or writes any entry).
void InstallProfile(Profile* profile);
Profile* CurrentProfile();

struct ProfileSlot {
  using Value = Profile*;
  static Value Installed() { return CurrentProfile(); }
  static void Install(Value profile) { InstallProfile(profile); }
};
// Installs a profile for the life of the object and puts back the one before.
using ScopedProfile = InstallGuard<ProfileSlot>;
