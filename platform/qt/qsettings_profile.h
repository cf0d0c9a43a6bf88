// The application profile kept with QSettings: an INI file, tamblo/tamblo.ini under the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), one group per section.
#pragma once

#include <memory>
#include <string>

#include "platform/profile/profile.h"

class QSettings;

class QSettingsProfile : public Profile {
 public:
  // The user's own profile.
  QSettingsProfile();
  // A profile kept in the given INI file instead.
  explicit QSettingsProfile(const std::string& iniPath);
  ~QSettingsProfile() override;

  int GetProfileInt(const std::string& section, const std::string& entry,
                    int defaultValue) override;
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override;
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;

  // Read, parse or write, as QSettings last found it, with the reason the system gives.
  std::string Problem() override;

  // The file the entries are kept in.
  std::string FileName() const;

 private:
  std::string m_path;
  // What stands at m_path when it is not a file to read ("a named pipe (FIFO)"); m_settings is
  // then null.
  std::string m_special;
  std::unique_ptr<QSettings> m_settings;
  bool m_writeFailed = false;
};
