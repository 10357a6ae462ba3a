// Copyright 2026 The gap_report authors.

#include "platform/live_platform.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/wide_text-win32.h"

namespace {

volatile LONG ending_event = 0;  ///< 0, or 1 once Ctrl-C, Ctrl-Break or a close came
HANDLE wake = nullptr;           ///< set when it comes, to end a wait
HANDLE finished = nullptr;       ///< set when the run has written all it had

BOOL WINAPI note_console_event(DWORD event) {
  InterlockedExchange(&ending_event, 1);
  if (wake != nullptr) SetEvent(wake);
  // Windows ends the process as soon as the handler returns from a close,
  // log-off or shut-down event: wait for the report to be complete first.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (finished != nullptr) WaitForSingleObject(finished, 4000);
  }
  return TRUE;
}

}  // namespace

int64_t monotonic_ms() {
  // The performance counter: GetTickCount64 is missing before Vista, and
  // GetTickCount wraps after 49 days.
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<int64_t>(count.QuadPart / frequency.QuadPart * 1000 +
                              count.QuadPart % frequency.QuadPart * 1000 / frequency.QuadPart);
}

LocalTime local_time() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  LocalTime time;
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.ms_of_day = ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
  return time;
}

void catch_ending_signals() {
  wake = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(note_console_event, TRUE);
}

bool ending_requested() {
  return InterlockedCompareExchange(&ending_event, 0, 0) != 0;
}

int ending_status() {
  return 130;
}

void ending_done() {
  if (finished != nullptr) SetEvent(finished);
}

void wait_ms(int ms) {
  if (wake != nullptr) {
    WaitForSingleObject(wake, static_cast<DWORD>(ms));
  } else {
    Sleep(static_cast<DWORD>(ms));
  }
}

bool FlushingInput::would_wait() const {
  // A pipe or a console may wait; only a file on disk never does. (Wine
  // tells nothing of what a Unix pipe holds, so nothing finer is asked: the
  // report is handed on before each read, a block of the log at the most.)
  return GetFileType(GetStdHandle(STD_INPUT_HANDLE)) != FILE_TYPE_DISK;
}

bool FollowedFile::open(const std::string& path) {
  close();
  // Read, write and delete sharing: the equipment goes on appending, and
  // can rename or delete the file.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)) {
    CloseHandle(h);
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  identity_ = {info.dwVolumeSerialNumber,
               (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

void FollowedFile::close() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

int64_t FollowedFile::read_at(uint64_t offset, char* buffer, size_t size) {
  return read_handle_at(handle_, offset, buffer, size);
}

int64_t FollowedFile::size() {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size)) return -1;
  return size.QuadPart;
}

BackgroundCommand::~BackgroundCommand() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool BackgroundCommand::start(const std::string& command,
                              const std::vector<std::pair<std::string, std::string>>& environment) {
  for (const auto& [name, value] : environment)
    SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());
  // The command interpreter runs `command`; its output goes to standard
  // error, as standard output holds the report only.
  const wchar_t* comspec = _wgetenv(L"COMSPEC");
  std::wstring line = std::wstring(L"\"") + (comspec != nullptr ? comspec : L"cmd.exe") +
                      L"\" /d /s /c \"" + wide(command) + L"\"";
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
  HANDLE errors = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &errors,
                  0, TRUE, DUPLICATE_SAME_ACCESS);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = errors;
  startup.hStdError = errors;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (errors != nullptr) CloseHandle(errors);
  if (!started) return false;
  CloseHandle(process.hThread);
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = reinterpret_cast<intptr_t>(process.hProcess);
  return true;
}

bool BackgroundCommand::running() {
  if (handle_ == -1) return false;
  HANDLE process = reinterpret_cast<HANDLE>(handle_);
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return true;
  DWORD code = 0;
  status_ = GetExitCodeProcess(process, &code) ? static_cast<int>(code) : 0;
  CloseHandle(process);
  handle_ = -1;
  return false;
}
