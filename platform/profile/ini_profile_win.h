// The application profile on Windows: an INI file kept with the Win32 profile functions,
// %APPDATA%\tamblo\tamblo.ini by default, one [section] per section. Texts are UTF-8 here and
// UTF-16 in the file, so device names in any language survive.
#pragma once

#include <string>

#include "platform/profile/profile.h"

// Where <windows.h> came first, its names for win.ini's functions (GetProfileIntW...) are macros
// that would rename the profile's own members here.
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString

class IniProfile : public Profile {
 public:
  // The user's own profile; its folder is made when the first entry is written.
  IniProfile();
  // A profile kept in the given INI file (a UTF-8 path) instead.
  explicit IniProfile(const std::string& iniPath);

  // As GetPrivateProfileInt reads it: a number in front is taken ("12abc" is 12), a text with
  // no number in front is 0, and only a missing entry gives the default.
  int GetProfileInt(const std::string& section, const std::string& entry,
                    int defaultValue) override;
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) override;
  // A value that cannot be read back as it was written (one with a line break) is refused.
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;

  // "cannot write PATH: REASON" after a write that failed, with the system's reason.
  std::string Problem() override { return m_problem; }

  // The file the entries are kept in, as a UTF-8 path.
  std::string FileName() const;

 private:
  bool PrepareFile();
  // Keeps the system's reason for the write that just failed; false.
  bool WriteFailed();

  std::wstring m_path;
  std::string m_problem;
};
