#include "platform/profile/ini_profile_win.h"

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <shlobj.h> needs what <windows.h> declares.
#include <shlobj.h>
// <windows.h> renames these to the functions of win.ini (GetProfileIntW...); here they are the
// profile's own.
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString

#include "platform/files/wide_path.h"

namespace {

// Long enough for any device name; a longer value is read again with a larger buffer.
constexpr DWORD kFirstReadSize = 256;
constexpr DWORD kLargestReadSize = 1 << 16;

// %APPDATA% as the user's session sets it (a test points it at a folder of its own), else the
// shell's roaming application-data folder.
std::wstring ApplicationDataFolder() {
  const DWORD size = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (size > 1) {
    std::wstring folder(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", folder.data(), size);
    if (length > 0 && length < size) {
      folder.resize(length);
      return folder;
    }
  }
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
    return path;
  return L".";
}

// The profile functions strip one pair of quotes around a value, and the blanks at its ends;
// such a value is written inside quotes so that it reads back as it was.
bool NeedsQuotes(const std::string& value) {
  if (value.empty())
    return false;
  const char first = value.front();
  const char last = value.back();
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return blank(first) || blank(last) || ((first == '"' || first == '\'') && last == first);
}

}  // namespace

IniProfile::IniProfile() : m_path(ApplicationDataFolder() + L"\\tamblo\\tamblo.ini") {}

IniProfile::IniProfile(const std::string& iniPath) : m_path(WidePath(iniPath)) {}

std::string IniProfile::FileName() const {
  return Utf8Text(m_path);
}

int IniProfile::GetProfileInt(const std::string& section, const std::string& entry,
                              int defaultValue) {
  return static_cast<int>(GetPrivateProfileIntW(WidePath(section).c_str(), WidePath(entry).c_str(),
                                                defaultValue, m_path.c_str()));
}

bool IniProfile::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value));
}

std::string IniProfile::GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue) {
  const std::wstring wideSection = WidePath(section);
  const std::wstring wideEntry = WidePath(entry);
  const std::wstring wideDefault = WidePath(defaultValue);
  for (DWORD size = kFirstReadSize;; size *= 2) {
    std::vector<wchar_t> buffer(size, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(wideSection.c_str(), wideEntry.c_str(), wideDefault.c_str(),
                                 buffer.data(), size, m_path.c_str());
    // A value that fills the buffer may have been cut: it is read again, larger.
    if (length + 1 < size || size >= kLargestReadSize)
      return Utf8Text(std::wstring(buffer.data(), length));
  }
}

bool IniProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos)
    return false;
  if (!PrepareFile())
    return WriteFailed();
  const std::string written = NeedsQuotes(value) ? "\"" + value + "\"" : value;
  if (WritePrivateProfileStringW(WidePath(section).c_str(), WidePath(entry).c_str(),
                                 WidePath(written).c_str(), m_path.c_str()) == FALSE)
    return WriteFailed();
  m_problem.clear();
  return true;
}

bool IniProfile::WriteFailed() {
  const DWORD error = GetLastError();
  m_problem = "cannot write " + FileName();
  if (error != ERROR_SUCCESS)
    m_problem += ": " + std::system_category().message(static_cast<int>(error));
  return false;
}

// The folder is made, and a new file begins with the UTF-16 byte order mark: the profile
// functions then keep the file in UTF-16, where they would write a file of their own making in
// the ANSI code page and lose every letter outside it.
bool IniProfile::PrepareFile() {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
  HANDLE file = CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_EXISTS;
  const unsigned char bom[2] = {0xFF, 0xFE};
  DWORD written = 0;
  const bool ok = WriteFile(file, bom, sizeof(bom), &written, nullptr) && written == sizeof(bom);
  CloseHandle(file);
  return ok;
}
