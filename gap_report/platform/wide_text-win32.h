// Copyright 2026 The gap_report authors.
//
// UTF-8, the program's own text, as the UTF-16 of Windows' wide calls and
// back, so that no name or argument passes through the ANSI code page. For
// the Windows build only.

#ifndef GAP_REPORT_PLATFORM_WIDE_TEXT_WIN32_H_
#define GAP_REPORT_PLATFORM_WIDE_TEXT_WIN32_H_

#include <windows.h>

#include <string>
#include <string_view>

/// UTF-8 as UTF-16, for the W calls.
inline std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  std::wstring text(
      static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), static_cast<int>(text.size()));
  return text;
}

/// A NUL-terminated UTF-16 text as UTF-8.
inline std::string utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();  // the NUL
  return bytes;
}

#endif  // GAP_REPORT_PLATFORM_WIDE_TEXT_WIN32_H_
