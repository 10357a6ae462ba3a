// Copyright 2026 The gap_report authors.
//
// Every call here is one that Windows XP SP3 has: the .exe must start there.

#include "platform/platform.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>  // after windows.h, which it needs
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/wide_text-win32.h"

namespace {

HANDLE as_handle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

/// A read or write of a handle at `offset`, as OVERLAPPED tells it.
OVERLAPPED at_offset(uint64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

/// The most one ReadFile or WriteFile is asked to move.
DWORD clamped(size_t size) {
  return static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
}

/// The file index of `handle` as the system's own call gives it, where
/// GetFileInformationByHandle fails for want of the volume: Wine cannot tell
/// the volume of a file it was handed as a standard stream. Looked up at run
/// time, so that the .exe imports nothing from ntdll.dll.
std::optional<uint64_t> file_index_alone(HANDLE handle) {
  struct IoStatus {
    void* status;
    ULONG_PTR information;
  };
  using QueryInformationFile = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
  constexpr int kFileInternalInformation = 6;
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto query = ntdll == nullptr ? nullptr
                                : reinterpret_cast<QueryInformationFile>(reinterpret_cast<void*>(
                                      GetProcAddress(ntdll, "NtQueryInformationFile")));
  IoStatus io;
  LARGE_INTEGER index;
  if (query == nullptr || query(handle, &io, &index, sizeof index, kFileInternalInformation) < 0)
    return std::nullopt;
  return static_cast<uint64_t>(index.QuadPart);
}

std::optional<FileId> file_id_of_handle(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || GetFileType(handle) != FILE_TYPE_DISK)
    return std::nullopt;
  FileId id;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(handle, &info)) {
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
  }
  const std::optional<uint64_t> index = file_index_alone(handle);
  if (!index) return std::nullopt;
  id.index = *index;
  id.volume_known = false;
  return id;
}

/// Opens `path` for no access at all, so that nothing is kept from anyone,
/// whether it is a file, a folder or a device.
HANDLE open_to_look_at(const std::string& path) {
  return CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

int64_t read_handle_at(intptr_t handle, uint64_t offset, char* buffer, size_t size) {
  OVERLAPPED at = at_offset(offset);
  DWORD got = 0;
  if (ReadFile(as_handle(handle), buffer, clamped(size), &got, &at)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

// A closed standard stream leaves no slot here that a file opened later
// could take: files are opened as handles of their own, never as the C
// runtime's descriptors 0 to 2.
void hold_standard_streams() {}

bool standard_input_closed() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return true;
  // A handle that names nothing any more.
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(input);
  if (type == FILE_TYPE_UNKNOWN) return GetLastError() != NO_ERROR;
  // Wine, started with descriptor 0 closed, gives a handle that tells of a
  // file on disk but cannot be read even for no byte, as a file can.
  char byte;
  DWORD got = 0;
  return type == FILE_TYPE_DISK && !ReadFile(input, &byte, 0, &got, nullptr);
}

namespace {

/// Where the console's own handling of Ctrl-C would end a program that reads
/// standard input as though the input had ended, this ends it at once with
/// the status that Windows gives an interrupted program.
BOOL WINAPI end_interrupted(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

}  // namespace

void end_on_interrupts() {
  SetConsoleCtrlHandler(end_interrupted, TRUE);
}

std::vector<std::string> program_arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return args;
  for (int i = 1; i < count; ++i)
    args.push_back(utf8(words[i]));
  LocalFree(words);
  return args;
}

void write_error_message(std::string_view text) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode;
  if (GetConsoleMode(error, &mode)) {
    std::fflush(stderr);
    const std::wstring characters = wide(text);
    DWORD written;
    WriteConsoleW(error, characters.data(), static_cast<DWORD>(characters.size()), &written,
                  nullptr);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::optional<FileId> file_id_of_path(const std::string& path) {
  HANDLE named = open_to_look_at(path);
  std::optional<FileId> id = file_id_of_handle(named);
  if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
  return id;
}

std::optional<FileId> regular_file_id(const std::string& path) {
  HANDLE named = open_to_look_at(path);
  BY_HANDLE_FILE_INFORMATION info;
  const bool folder = named != INVALID_HANDLE_VALUE && GetFileInformationByHandle(named, &info) &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  std::optional<FileId> id = folder ? std::nullopt : file_id_of_handle(named);
  if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
  return id;
}

std::optional<FileId> file_id_of_stream(StandardStream stream) {
  return file_id_of_handle(
      GetStdHandle(stream == StandardStream::kInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

LogFile::~LogFile() {
  if (handle_ != -1) CloseHandle(as_handle(handle_));
}

intptr_t open_regular_file(const std::string& path, PathBytes bytes, std::string* failure) {
  // Opening a folder fails here without FILE_FLAG_BACKUP_SEMANTICS, as it should.
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
  HANDLE h = bytes == PathBytes::kUtf8 ? CreateFileW(wide(path).c_str(), GENERIC_READ, kShareAll,
                                                     nullptr, OPEN_EXISTING, kFlags, nullptr)
                                       : CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr,
                                                     OPEN_EXISTING, kFlags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = bytes == PathBytes::kUtf8 ? GetFileAttributesW(wide(path).c_str())
                                                       : GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      *failure = "a folder";
    } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
               error == ERROR_INVALID_NAME) {
      *failure = "no such file";
    } else if (error == ERROR_ACCESS_DENIED) {
      *failure = "no permission";
    } else if (error == ERROR_SHARING_VIOLATION) {
      *failure = "kept open by another program";
    } else {
      *failure = "Windows error " + std::to_string(error);
    }
    return -1;
  }
  // Only a file on disk is read as a log: not a pipe, a console or a device.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    *failure = "not a regular file";
    CloseHandle(h);
    return -1;
  }
  return reinterpret_cast<intptr_t>(h);
}

bool LogFile::open(const std::string& path, PathBytes bytes) {
  handle_ = open_regular_file(path, bytes, &open_failure_);
  return handle_ != -1;
}

int64_t LogFile::read_at(uint64_t offset, char* buffer, size_t size) {
  // No further than the file's size now: a writer's bytes are read once they
  // are there, and a file cut below what was read before is a read error.
  LARGE_INTEGER file_size;
  if (!GetFileSizeEx(as_handle(handle_), &file_size)) return -1;
  const uint64_t end = static_cast<uint64_t>(file_size.QuadPart);
  if (end < offset) return -1;
  size = static_cast<size_t>(std::min<uint64_t>(size, end - offset));
  if (size == 0) return 0;
  return read_handle_at(handle_, offset, buffer, size);
}

std::optional<FileId> LogFile::id() const {
  if (handle_ == -1) return std::nullopt;
  return file_id_of_handle(as_handle(handle_));
}

WholeFileWriter::~WholeFileWriter() {
  discard();
}

bool WholeFileWriter::open(const std::string& path) {
  // "nul.html" or "con" name devices, whatever their extension and folder:
  // their full path is \\.\NUL, \\.\CON.
  wchar_t full[MAX_PATH + 1];
  const DWORD full_size = GetFullPathNameW(wide(path).c_str(), MAX_PATH + 1, full, nullptr);
  if (full_size == 0 || full_size > MAX_PATH || std::wstring(full).rfind(L"\\\\.\\", 0) == 0)
    return false;
  path_ = utf8(full);
  // What is there already must be a file on disk.
  HANDLE there = open_to_look_at(path_);
  if (there != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info;
    const bool file = GetFileType(there) == FILE_TYPE_DISK &&
                      GetFileInformationByHandle(there, &info) &&
                      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(there);
    if (!file) return false;
  }
  std::wstring folder = full;
  const size_t separator = folder.find_last_of(L"\\/");
  folder = separator == std::wstring::npos ? L"." : folder.substr(0, separator + 1);
  // GetTempFileName makes a new, empty file of a name no other file has.
  wchar_t temporary[MAX_PATH + 1];
  if (GetTempFileNameW(folder.c_str(), L"gap", 0, temporary) == 0) return false;
  temporary_path_ = utf8(temporary);
  HANDLE h = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    discard();
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

bool WholeFileWriter::write(std::string_view bytes) {
  while (!failed_ && !bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(as_handle(handle_), bytes.data(), clamped(bytes.size()), &put, nullptr) ||
        put == 0) {
      failed_ = true;
    }
    bytes.remove_prefix(put);
  }
  return !failed_;
}

bool WholeFileWriter::commit() {
  if (handle_ == -1) return false;
  if (!CloseHandle(as_handle(handle_))) failed_ = true;
  handle_ = -1;
  if (failed_ ||
      !MoveFileExW(wide(temporary_path_).c_str(), wide(path_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    discard();
    return false;
  }
  temporary_path_.clear();
  return true;
}

void WholeFileWriter::discard() {
  if (handle_ != -1) CloseHandle(as_handle(handle_));
  handle_ = -1;
  if (!temporary_path_.empty()) DeleteFileW(wide(temporary_path_).c_str());
  temporary_path_.clear();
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

bool slash_asks_for_help() {
  return true;
}

int64_t StandardInput::read(char* buffer, size_t size) {
  // The handle's bytes as they are: no text-mode translation.
  DWORD got = 0;
  if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, clamped(size), &got, nullptr)) return got;
  // The writing end of a pipe has been closed: the end of the stream.
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

TempFileSpool::~TempFileSpool() {
  if (handle_ != -1) CloseHandle(as_handle(handle_));
}

bool TempFileSpool::create() {
  wchar_t dir[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  DWORD dir_size = GetTempPathW(MAX_PATH + 1, dir);
  if (dir_size == 0 || dir_size > MAX_PATH) return false;
  // GetTempFileName makes a new, empty file of a name no other file has; it
  // is opened for this process alone and deleted when closed.
  if (GetTempFileNameW(dir, L"gap", 0, path) == 0) return false;
  HANDLE h = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DeleteFileW(path);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

bool TempFileSpool::append(const char* bytes, size_t size) {
  if (handle_ == -1 && !create()) return false;
  while (size > 0) {
    OVERLAPPED at = at_offset(size_);
    DWORD put = 0;
    if (!WriteFile(as_handle(handle_), bytes, clamped(size), &put, &at) || put == 0) return false;
    bytes += put;
    size -= put;
    size_ += put;
  }
  return true;
}

int64_t TempFileSpool::read_at(uint64_t offset, char* buffer, size_t size) {
  if (handle_ == -1) return 0;
  return read_handle_at(handle_, offset, buffer, size);
}

void TempFileSpool::clear() {
  // The space goes back to the disk at once; the file stays for the next line.
  HANDLE h = as_handle(handle_);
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
