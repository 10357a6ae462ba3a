// Copyright 2026 The gap_report authors.

#include "platform/deadline.h"

#include <windows.h>

#include <algorithm>

namespace {

std::string deadline_answer;  ///< with CR LF, as text is written on Windows
int deadline_status = 0;
DWORD deadline_ms = 0;
HANDLE cancelled = nullptr;
/// 1 once the deadline's thread or cancel_deadline() has claimed the end.
volatile LONG claimed = 0;

DWORD WINAPI wait_for_deadline(LPVOID) {
  if (WaitForSingleObject(cancelled, deadline_ms) != WAIT_TIMEOUT) return 0;
  if (InterlockedCompareExchange(&claimed, 1, 0) != 0) return 0;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), deadline_answer.data(),
            static_cast<DWORD>(deadline_answer.size()), &written, nullptr);
  // At once: the main thread may hold the C library's locks.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(deadline_status));
  return 0;
}

}  // namespace

void set_deadline(int64_t ms, const std::string& answer, int status) {
  deadline_answer = answer;
  if (!deadline_answer.empty() && deadline_answer.back() == '\n')
    deadline_answer.insert(deadline_answer.size() - 1, "\r");
  deadline_status = status;
  // Under INFINITE, which waits for ever; beyond a year no deadline tells more.
  deadline_ms = static_cast<DWORD>(std::clamp<int64_t>(ms, 1, int64_t{366} * 86400 * 1000));
  cancelled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (cancelled == nullptr) return;
  HANDLE thread = CreateThread(nullptr, 0, wait_for_deadline, nullptr, 0, nullptr);
  if (thread != nullptr) CloseHandle(thread);
}

void cancel_deadline() {
  if (cancelled == nullptr) return;
  // The deadline's thread is ending the process: wait for it to.
  if (InterlockedCompareExchange(&claimed, 1, 0) != 0) Sleep(INFINITE);
  SetEvent(cancelled);
}
