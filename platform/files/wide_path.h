// UTF-8 to the UTF-16 that the wide Windows functions take, and back.
#pragma once

#include <string>

std::wstring WidePath(const std::string& utf8);
// A path as the system's file functions take it: the wide form, and a long one (of MAX_PATH - 12
// characters and over, where a system whose long paths are not turned on refuses the plain form)
// made absolute behind the \\?\ prefix, which takes 32767 characters on every Windows.
std::wstring FileSystemPath(const std::string& utf8);
// The absolute path the system makes of a wide one from the current drive and folder; empty where
// the system cannot tell.
std::wstring FullPathName(const std::wstring& wide);
std::string Utf8Text(const std::wstring& wide);
// The C library's error number for a Windows error code, so that strerror() can say it.
int ErrnoForWindowsError(unsigned long error);
