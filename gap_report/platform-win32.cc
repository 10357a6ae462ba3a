// Copyright 2026 The gap_report authors.

#include "platform.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

LogFile::~LogFile() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool LogFile::open(const std::string& path) {
  // Opening a folder fails here without FILE_FLAG_BACKUP_SEMANTICS, as it should.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // Only a file on disk is read as a log: not a pipe, a console or a device.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

int64_t LogFile::read_at(uint64_t offset, char* buffer, size_t size) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, static_cast<DWORD>(size), &got, &at))
    return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

void pause_console() {
  std::fflush(stdout);
  std::system("pause");
}
