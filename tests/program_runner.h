// Copyright 2026 The gap_report authors.
//
// What the tests that run the built program as a separate process share:
// starting the program and waiting for it with a bound on how long a hang may
// last. Its scratch folder and files are the fixtures'.

#ifndef GAP_REPORT_TESTS_PROGRAM_RUNNER_H_
#define GAP_REPORT_TESTS_PROGRAM_RUNNER_H_

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"

/// Throws with the text of `errno` for a failed call during a test's set-up.
[[noreturn]] inline void throw_errno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

/// The program to run: $GAP_REPORT_PROGRAM split at its spaces (a wrapper such
/// as "wine" may come before the program), else the program built beside the
/// tests.
inline std::vector<std::string> program_command() {
  const char* configured = std::getenv("GAP_REPORT_PROGRAM");
  std::string text = configured != nullptr && *configured != '\0' ? configured : GAP_REPORT_EXE;
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

/// Starts `command` in `work_dir` with its standard streams on the three
/// files: standard input read from `input`, the others written afresh, or
/// standard output appended to `output` (as `>>` does) with `append_output`.
/// An empty `output` starts it with standard output closed.
inline pid_t start_program(const std::vector<std::string>& command,
                           const std::filesystem::path& work_dir,
                           const std::filesystem::path& input, const std::filesystem::path& output,
                           const std::filesystem::path& errors, bool append_output = false) {
  if (command.empty()) throw std::runtime_error("no program to run");
  // Everything the child needs is made here: between fork and exec it only
  // makes system calls.
  std::vector<char*> argv;
  for (const std::string& word : command)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const std::string dir = work_dir.string();
  int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw_errno("open " + input.string());
  const int out_flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append_output ? O_APPEND : O_TRUNC);
  int out = output.empty() ? -1 : open(output.c_str(), out_flags, 0644);
  if (out < 0 && !output.empty()) throw_errno("open " + output.string());
  int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (err < 0) throw_errno("open " + errors.string());

  pid_t pid = fork();
  if (pid == 0) {
    if (dup2(in, STDIN_FILENO) < 0 ||
        (out < 0 ? close(STDOUT_FILENO) : dup2(out, STDOUT_FILENO)) < 0 ||
        dup2(err, STDERR_FILENO) < 0 || chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int fork_errno = errno;
  close(in);
  if (out >= 0) close(out);
  close(err);
  if (pid < 0) {
    errno = fork_errno;
    throw_errno("fork");
  }
  return pid;
}

/// Waits for `pid` to end and returns its wait status. A child still running
/// after `limit` is killed and the result is empty: a hang fails the test
/// instead of holding up the whole run.
inline std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto pause = std::chrono::microseconds(100);
  for (;;) {
    int status = 0;
    pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return status;
    if (got < 0 && errno != EINTR) throw_errno("waitpid");
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
  }
}

/// "exit status 0", "killed by signal 9", ...: the way a test states how the
/// program ended.
inline std::string describe_end(const std::optional<int>& status) {
  if (!status) return "still running at the time limit";
  if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "killed by signal " + std::to_string(WTERMSIG(*status));
  return "wait status " + std::to_string(*status);
}

#endif  // GAP_REPORT_TESTS_PROGRAM_RUNNER_H_
