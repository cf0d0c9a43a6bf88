// UTF-8 to the UTF-16 that the wide Windows functions take, and back.
#pragma once

#include <string>

std::wstring WidePath(const std::string& utf8);
std::string Utf8Text(const std::wstring& wide);
// The C library's error number for a Windows error code, so that strerror() can say it.
int ErrnoForWindowsError(unsigned long error);
