// Copyright 2026 The gap_report authors.

#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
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

// What is buffered goes out in the mode it was written in.
RawStdout::RawStdout() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

RawStdout::~RawStdout() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_TEXT);
}

LineEnds RawStdout::line_ends() const {
  return LineEnds::kCrLf;
}

bool LogFile::is_same_file(const std::string& path) const {
  // Opened for no access at all, so that nothing is kept from anyone.
  HANDLE named =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION open_info, named_info;
  bool same = handle_ != -1 &&
              GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), &open_info) &&
              GetFileInformationByHandle(named, &named_info) &&
              open_info.dwVolumeSerialNumber == named_info.dwVolumeSerialNumber &&
              open_info.nFileIndexHigh == named_info.nFileIndexHigh &&
              open_info.nFileIndexLow == named_info.nFileIndexLow;
  CloseHandle(named);
  return same;
}

bool slash_asks_for_help() {
  return true;
}

int64_t StandardInput::read(char* buffer, size_t size) {
  // The handle's bytes as they are: no text-mode translation.
  DWORD got = 0;
  DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, want, &got, nullptr)) return got;
  // The writing end of a pipe has been closed: the end of the stream.
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

TempFileSpool::~TempFileSpool() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool TempFileSpool::create() {
  char dir[MAX_PATH + 1];
  char path[MAX_PATH + 1];
  DWORD dir_size = GetTempPathA(sizeof dir, dir);
  if (dir_size == 0 || dir_size > sizeof dir) return false;
  // GetTempFileName makes a new, empty file of a name no other file has; it
  // is opened for this process alone and deleted when closed.
  if (GetTempFileNameA(dir, "gap", 0, path) == 0) return false;
  HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DeleteFileA(path);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

bool TempFileSpool::append(const char* bytes, size_t size) {
  if (handle_ == -1 && !create()) return false;
  while (size > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(size_);
    at.OffsetHigh = static_cast<DWORD>(size_ >> 32);
    DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle_), bytes, want, &put, &at) || put == 0)
      return false;
    bytes += put;
    size -= put;
    size_ += put;
  }
  return true;
}

int64_t TempFileSpool::read_at(uint64_t offset, char* buffer, size_t size) {
  if (handle_ == -1) return 0;
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &got, &at)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

void TempFileSpool::clear() {
  // The space goes back to the disk at once; the file stays for the next line.
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER start = {};
  if (handle_ != -1 && !(SetFilePointerEx(h, start, nullptr, FILE_BEGIN) && SetEndOfFile(h))) {
    CloseHandle(h);
    handle_ = -1;
  }
  size_ = 0;
}

void pause_console() {
  std::fflush(stdout);
  std::system("pause");
}
