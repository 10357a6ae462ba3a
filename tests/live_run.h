// Copyright 2026 The gap_report authors.
//
// What the live tests share: the program running in a scratch folder while
// the test writes its log, its standard output and error read as they grow,
// every wait bounded.

#ifndef GAP_REPORT_TESTS_LIVE_RUN_H_
#define GAP_REPORT_TESTS_LIVE_RUN_H_

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "program_runner.h"

/// How long anything the program must do may take, at the most.
inline constexpr std::chrono::milliseconds kBound(5000);

inline void append_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot append to " + path.string());
}

/// Waits until `done()` holds; false after kBound.
template <typename Condition>
bool comes_true(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

/// The program running with arguments in a scratch folder, its standard
/// output and error going to files that the test reads as they grow.
class LiveRun {
 public:
  explicit LiveRun(std::vector<std::string> args, std::vector<std::string> environment = {})
      : work_(root_.path() / "work"), output_(root_.path() / "stdout") {
    std::filesystem::create_directory(work_);
    write_file(root_.path() / "stdin", "");
    args_ = std::move(args);
    environment_ = std::move(environment);
  }
  ~LiveRun() {
    if (pid_ > 0) wait_for_exit(pid_, std::chrono::milliseconds(1));
  }

  const std::filesystem::path& work() const { return work_; }

  /// Standard output goes to `path` instead, appended to with `append`; an
  /// empty path starts the program with it closed.
  void output_to(const std::filesystem::path& path, bool append = false) {
    output_ = path;
    append_output_ = append;
  }
  /// The program is started through `sh -c SCRIPT`, whose `"$@"` is it and
  /// its arguments (`exec "$@"` at its end), to set up what the test needs.
  void start_through_shell(std::string script) { shell_script_ = std::move(script); }

  /// Starts the program; `input` is its standard input.
  void start(const std::filesystem::path& input = {}) {
    std::vector<std::string> command = program_command();
    command.insert(command.end(), args_.begin(), args_.end());
    if (!shell_script_.empty())
      command.insert(command.begin(), {"/bin/sh", "-c", shell_script_, "sh"});
    for (const std::string& setting : environment_)
      putenv(const_cast<char*>(setting.c_str()));
    pid_ = start_program(command, work_, input.empty() ? root_.path() / "stdin" : input, output_,
                         root_.path() / "stderr", append_output_);
    for (const std::string& setting : environment_)
      unsetenv(setting.substr(0, setting.find('=')).c_str());
  }

  std::string out() const { return read_file(root_.path() / "stdout"); }
  std::string err() const { return read_file(root_.path() / "stderr"); }

  /// Waits until standard output, or error, holds `part`; false after kBound.
  bool out_holds(const std::string& part) const {
    return comes_true([&] { return out().find(part) != std::string::npos; });
  }
  bool err_holds(const std::string& part) const {
    return comes_true([&] { return err().find(part) != std::string::npos; });
  }

  /// Sends `signal` and waits for the program to end; the way it ended.
  std::string stop(int signal_number = SIGINT) {
    signal(signal_number);
    return end();
  }
  /// Sends `signal`, and does not wait.
  void signal(int signal_number) { kill(pid_, signal_number); }

  /// Waits for the program to end by itself, at most `limit`.
  std::string end(std::chrono::milliseconds limit = kBound) {
    const std::optional<int> status = wait_for_exit(pid_, limit);
    pid_ = -1;
    return describe_end(status);
  }

 private:
  ScratchFolder root_;
  std::filesystem::path work_;
  std::filesystem::path output_;
  bool append_output_ = false;
  std::string shell_script_;
  std::vector<std::string> args_;
  std::vector<std::string> environment_;
  pid_t pid_ = -1;
};

#endif  // GAP_REPORT_TESTS_LIVE_RUN_H_
