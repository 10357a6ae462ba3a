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
  const intptr_t opened = open_regular_file(path, PathBytes::kUtf8, &open_failure_);
  if (opened == -1) return false;
  HANDLE h = reinterpret_cast<HANDLE>(opened);
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) {
    CloseHandle(h);
    open_failure_ = "Windows error " + std::to_string(GetLastError());
    return false;
  }
  handle_ = opened;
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
  if (group_ != -1) CloseHandle(reinterpret_cast<HANDLE>(group_));
}

namespace {

/// While it lives, the watch's own standard input and output are not
/// inherited: a command started meanwhile holds no handle of the report's.
class StandardHandlesKept {
 public:
  StandardHandlesKept() {
    for (int i = 0; i < 2; ++i) {
      handles_[i] = GetStdHandle(i == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
      DWORD flags = 0;
      kept_[i] = handles_[i] != nullptr && handles_[i] != INVALID_HANDLE_VALUE &&
                 GetHandleInformation(handles_[i], &flags) && (flags & HANDLE_FLAG_INHERIT) &&
                 SetHandleInformation(handles_[i], HANDLE_FLAG_INHERIT, 0);
    }
  }
  ~StandardHandlesKept() {
    for (int i = 0; i < 2; ++i) {
      if (kept_[i]) SetHandleInformation(handles_[i], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
  }

 private:
  HANDLE handles_[2] = {};
  bool kept_[2] = {};
};

}  // namespace

bool BackgroundCommand::start(const std::string& command,
                              const std::vector<std::pair<std::string, std::string>>& environment) {
  for (const auto& [name, value] : environment)
    SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());
  // The command interpreter runs `command`. It reads and writes the null
  // device, as standard output holds the report only, and writes its errors
  // to the watch's standard error.
  const wchar_t* comspec = _wgetenv(L"COMSPEC");
  std::wstring line = std::wstring(L"\"") + (comspec != nullptr ? comspec : L"cmd.exe") +
                      L"\" /d /s /c \"" + wide(command) + L"\"";
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE nothing =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  HANDLE errors = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &errors,
                  0, TRUE, DUPLICATE_SAME_ACCESS);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = nothing;
  startup.hStdError = errors;
  PROCESS_INFORMATION process = {};
  BOOL started;
  {
    StandardHandlesKept kept;
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                             nullptr, nullptr, &startup, &process);
  }
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (errors != nullptr) CloseHandle(errors);
  if (!started) return false;
  // A job of its own, which end_all() ends whole; where the watch's own job
  // allows none, the command alone.
  if (group_ != -1) CloseHandle(reinterpret_cast<HANDLE>(group_));
  group_ = -1;
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job != nullptr && AssignProcessToJobObject(job, process.hProcess)) {
    group_ = reinterpret_cast<intptr_t>(job);
  } else if (job != nullptr) {
    CloseHandle(job);
  }
  ResumeThread(process.hThread);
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

bool BackgroundCommand::wait_for_end(int ms) {
  if (handle_ == -1) return true;
  WaitForSingleObject(reinterpret_cast<HANDLE>(handle_), static_cast<DWORD>(ms));
  return !running();
}

void BackgroundCommand::end_all() {
  if (handle_ == -1) return;
  HANDLE process = reinterpret_cast<HANDLE>(handle_);
  if (group_ != -1) {
    TerminateJobObject(reinterpret_cast<HANDLE>(group_), 1);
  } else {
    TerminateProcess(process, 1);
  }
  WaitForSingleObject(process, 5000);
  status_ = 1;
  CloseHandle(process);
  handle_ = -1;
}
