// Copyright 2026 The gap_report authors.
//
// What the live runs (--watch, --check and a report that leaves at once)
// need from the system: the clocks, a pause that an ending signal cuts
// short, the signals and console events that end a watch, a log followed
// while the equipment writes it, and the command of --on-silence. Each
// platform has its own implementation file; CMakeLists.txt picks one.

#ifndef GAP_REPORT_PLATFORM_LIVE_PLATFORM_H_
#define GAP_REPORT_PLATFORM_LIVE_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "scan/stream_source.h"

/// Milliseconds on a clock that only goes forward: a change of the PC's
/// clock does not move it.
int64_t monotonic_ms();

/// The PC's local date and time of day.
struct LocalTime {
  int year = 2000;  ///< e.g. 2026
  int month = 1;    ///< 1 to 12
  int day = 1;      ///< 1 to 31
  int32_t ms_of_day = 0;
};
LocalTime local_time();

/// From now on SIGINT and SIGTERM (POSIX), or Ctrl-C, Ctrl-Break and the
/// closing of the console window (Windows), end the run at once rather than
/// the process: ending_requested() turns true and wait_ms() returns.
void catch_ending_signals();
/// Whether an ending signal has come since catch_ending_signals().
bool ending_requested();
/// The exit status that tells of that signal: 130 for an interrupt, 143 for
/// SIGTERM.
int ending_status();
/// Tells a console event handler that the run has ended and written all it
/// had, so that the closing window may end the process.
void ending_done();

/// Waits `ms` milliseconds, less when an ending signal comes meanwhile.
void wait_ms(int ms);

/// Standard input as a ByteStream that calls `before_wait` when a read would
/// wait for more bytes (a pipe or a terminal with nothing ready), so that the
/// report held so far goes out before the program waits. A file on standard
/// input never waits.
class FlushingInput : public ByteStream {
 public:
  int64_t read(char* buffer, size_t size) override;
  std::function<void()> before_wait;

 private:
  /// Whether a read now would wait.
  bool would_wait() const;
  StandardInput input_;
};

/// A log that the equipment is still writing, open for reading without
/// keeping anyone from writing, renaming or deleting it.
class FollowedFile {
 public:
  FollowedFile() = default;
  ~FollowedFile() { close(); }
  FollowedFile(const FollowedFile&) = delete;
  FollowedFile& operator=(const FollowedFile&) = delete;

  /// Opens `path` if it is a regular file. False if it is not, or not (yet)
  /// there: open_failure() says which.
  bool open(const std::string& path);
  /// Why the last open() failed, as LogFile::open_failure(): "no such file"
  /// for a log that may yet come.
  const std::string& open_failure() const { return open_failure_; }
  /// Whether what kept open() from opening the log may pass: there is no
  /// file yet, or another program holds it. A folder, a device or a file
  /// this user may not read never becomes a log to follow.
  bool may_open_later() const {
    return open_failure_ == "no such file" || open_failure_ == "kept open by another program";
  }
  void close();
  bool is_open() const { return handle_ != -1; }
  /// Reads up to `size` bytes from `offset` on: the count read, 0 past the
  /// end, -1 on a read error.
  int64_t read_at(uint64_t offset, char* buffer, size_t size);
  /// The open file's size now; -1 when it cannot be told.
  int64_t size();
  /// The open file's identity.
  FileId identity() const { return identity_; }

 private:
  intptr_t handle_ = -1;
  FileId identity_;
  std::string open_failure_;
};

/// A command started and left to run while the watch goes on.
class BackgroundCommand {
 public:
  BackgroundCommand() = default;
  ~BackgroundCommand();
  BackgroundCommand(const BackgroundCommand&) = delete;
  BackgroundCommand& operator=(const BackgroundCommand&) = delete;

  /// Starts `command` through the system's command interpreter (/bin/sh -c,
  /// or cmd /c on Windows) with `environment` added to this process's
  /// environment. Only `command` is interpreted: the values reach it as
  /// variables, never as words of its command line. It reads and writes the
  /// null device and writes its errors to standard error, and is given no
  /// other file or handle of this process's. It runs in a process group (a
  /// job on Windows) of its own, with all it starts. False if it could not
  /// be started.
  bool start(const std::string& command,
             const std::vector<std::pair<std::string, std::string>>& environment);
  /// Whether the command started last is still running; it does not wait.
  bool running();
  /// Waits up to `ms` milliseconds for it to end, signals or not; false if
  /// it still runs.
  bool wait_for_end(int ms);
  /// Ends the command and every process it started that is still in its
  /// group (job), and waits for it to end.
  void end_all();
  /// Once it is no longer running: its exit status, or 128 plus the signal
  /// that ended it (POSIX).
  int status() const { return status_; }

 private:
  intptr_t handle_ = -1;
#ifdef _WIN32
  intptr_t group_ = -1;  ///< The job it runs in.
#endif
  int status_ = 0;
};

#endif  // GAP_REPORT_PLATFORM_LIVE_PLATFORM_H_
