// Copyright 2026 The gap_report authors.

#include "platform/live_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

volatile sig_atomic_t ending_signal = 0;

void note_ending_signal(int signal_number) {
  ending_signal = signal_number;
}

}  // namespace

int64_t monotonic_ms() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

LocalTime local_time() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm fields;
  localtime_r(&now.tv_sec, &fields);
  LocalTime time;
  time.year = fields.tm_year + 1900;
  time.month = fields.tm_mon + 1;
  time.day = fields.tm_mday;
  time.ms_of_day = ((fields.tm_hour * 60 + fields.tm_min) * 60 + fields.tm_sec) * 1000 +
                   static_cast<int32_t>(now.tv_nsec / 1000000);
  return time;
}

void catch_ending_signals() {
  // No SA_RESTART: a signal cuts a wait short.
  struct sigaction action = {};
  action.sa_handler = note_ending_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool ending_requested() {
  return ending_signal != 0;
}

int ending_status() {
  return ending_signal == SIGTERM ? 128 + SIGTERM : 128 + SIGINT;
}

void ending_done() {}

void wait_ms(int ms) {
  if (ending_requested()) return;
  struct timespec pause = {ms / 1000, static_cast<long>(ms % 1000) * 1000000};
  nanosleep(&pause, nullptr);  // EINTR: an ending signal came
}

bool FlushingInput::would_wait() const {
  struct pollfd ready = {STDIN_FILENO, POLLIN, 0};
  return poll(&ready, 1, 0) == 0;
}

bool FollowedFile::open(const std::string& path) {
  close();
  const intptr_t fd = open_regular_file(path, PathBytes::kUtf8, &open_failure_);
  struct stat st;
  if (fd == -1 || fstat(static_cast<int>(fd), &st) != 0) {
    if (fd != -1) ::close(static_cast<int>(fd));
    return false;
  }
  handle_ = fd;
  identity_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

void FollowedFile::close() {
  if (handle_ != -1) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

int64_t FollowedFile::read_at(uint64_t offset, char* buffer, size_t size) {
  return read_handle_at(handle_, offset, buffer, size);
}

int64_t FollowedFile::size() {
  struct stat st;
  if (fstat(static_cast<int>(handle_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

BackgroundCommand::~BackgroundCommand() = default;

namespace {

/// Closes in the command every descriptor but the standard three, whether or
/// not it was opened to close on exec.
void close_all_but_standard(posix_spawn_file_actions_t* actions) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1);
#else
  const long limit = sysconf(_SC_OPEN_MAX);
  for (int fd = STDERR_FILENO + 1; fd < (limit > 0 && limit < 65536 ? limit : 65536); ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) posix_spawn_file_actions_addclose(actions, fd);
  }
#endif
}

}  // namespace

bool BackgroundCommand::start(const std::string& command,
                              const std::vector<std::pair<std::string, std::string>>& environment) {
  for (const auto& [name, value] : environment)
    setenv(name.c_str(), value.c_str(), 1);
  // Standard output holds the report only, and the command keeps nothing of
  // the watch's open: a reader of the report sees its end when the watch ends.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  close_all_but_standard(&actions);
  // A group of its own, which end_all() ends whole. The child starts with the
  // signals' usual actions: a handler does not outlive exec, and nothing
  // here is ignored.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid;
  const int failed =
      posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  handle_ = pid;
  return true;
}

bool BackgroundCommand::running() {
  if (handle_ == -1) return false;
  int wait_status;
  pid_t ended = waitpid(static_cast<pid_t>(handle_), &wait_status, WNOHANG);
  if (ended == 0) return true;
  if (ended > 0) {
    status_ = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  } else {
    status_ = 0;  // no such child: nothing more can be told of it
  }
  handle_ = -1;
  return false;
}

bool BackgroundCommand::wait_for_end(int ms) {
  const int64_t until = monotonic_ms() + ms;
  while (running()) {
    if (monotonic_ms() >= until) return false;
    struct timespec pause = {0, 20 * 1000000};
    nanosleep(&pause, nullptr);
  }
  return true;
}

void BackgroundCommand::end_all() {
  if (handle_ == -1) return;
  const pid_t pid = static_cast<pid_t>(handle_);
  kill(-pid, SIGKILL);
  int wait_status;
  while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  status_ = 128 + SIGKILL;
  handle_ = -1;
}
