// Copyright 2026 The gap_report authors.

#include "platform/deadline.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

namespace {

/// What the alarm's handler writes, and the status it ends with: set before
/// the alarm, read only by the handler.
std::string deadline_answer;
int deadline_status = 0;

/// SIGALRM: the answer, then the end. Only calls a signal handler may make.
void answer_at_deadline(int) {
  const char* at = deadline_answer.data();
  size_t left = deadline_answer.size();
  while (left > 0) {
    const ssize_t written = write(STDOUT_FILENO, at, left);
    if (written <= 0) break;
    at += written;
    left -= static_cast<size_t>(written);
  }
  _exit(deadline_status);
}

}  // namespace

void set_deadline(int64_t ms, const std::string& answer, int status) {
  deadline_answer = answer;
  deadline_status = status;
  struct sigaction action = {};
  action.sa_handler = answer_at_deadline;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &action, nullptr);
  // Beyond a year no deadline tells anything more.
  ms = std::clamp<int64_t>(ms, 1, int64_t{366} * 86400 * 1000);
  struct itimerval timer = {};
  timer.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  timer.it_value.tv_usec = static_cast<suseconds_t>(ms % 1000 * 1000);
  setitimer(ITIMER_REAL, &timer, nullptr);
}

void cancel_deadline() {
  // Blocked, the alarm cannot come between the timer's end and the handler's.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  sigprocmask(SIG_BLOCK, &alarm, nullptr);
  struct itimerval none = {};
  setitimer(ITIMER_REAL, &none, nullptr);
  signal(SIGALRM, SIG_IGN);
  sigprocmask(SIG_UNBLOCK, &alarm, nullptr);
}
