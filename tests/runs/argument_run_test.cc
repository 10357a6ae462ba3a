// Copyright 2026 The gap_report authors.
//
// Runs the built program with arguments, as a script would, in a scratch
// working folder: each row of the argument mode's tables (argument_run_table.h)
// and its standard output, standard error and exit status compared with the
// row's; then the runs no row can hold: a line of hundreds of MiB through a
// pipe, a log changed while it is read, an interrupted run. No prompt and no
// pause may appear.
//
// The same tests run against the Windows build under Wine, with the
// variables of dialogue_run_test.cc (GAP_REPORT_PROGRAM, GAP_REPORT_CRLF).

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"
#include "program_runner.h"
#include "scan/log_reader.h"

namespace {

namespace fs = std::filesystem;

/// For the runs that pipe hundreds of MiB through the program.
constexpr auto kLongRunLimit = std::chrono::seconds(280);

/// Writes `write_all` into the FIFO at `path` from a thread of its own, so
/// that the program reads it as a pipe while it is being written.
class PipeWriter {
 public:
  template <typename WriteAll>
  PipeWriter(const fs::path& path, WriteAll write_all) {
    if (mkfifo(path.c_str(), 0600) != 0) throw_errno("mkfifo");
    thread_ = std::thread([this, path, write_all] {
      // A program that ends before it has read everything must fail the
      // test, not end it: the write gets EPIPE instead of the signal.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      // Opening blocks until the reading end is open.
      int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        error_ = std::string("open: ") + std::strerror(errno);
        return;
      }
      auto put = [&](const std::string& bytes) {
        for (size_t done = 0; done < bytes.size() && error_.empty();) {
          ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            error_ = std::string("write: ") + std::strerror(errno);
            break;
          }
          done += static_cast<size_t>(n);
        }
      };
      write_all(put);
      close(fd);
    });
  }
  ~PipeWriter() {
    if (thread_.joinable()) thread_.join();
  }
  /// Waits for the writing to end; what went wrong with it, if anything.
  std::string finish() {
    if (thread_.joinable()) thread_.join();
    return error_;
  }

 private:
  std::thread thread_;
  std::string error_;
};

std::string read_file_if_any(const fs::path& path) {
  return fs::exists(path) ? read_file(path) : "";
}

TEST_P(ArgumentModeRun, WritesExactlyTheExpectedBytesAndStatus) {
  const ArgCase& c = GetParam();
  if (c.only == Only::kPosix && windows_program()) {
    GTEST_SKIP() << "POSIX build only: "
                 << (c.only_because.empty()
                         ? "the log is a link to /proc/self/mem, or '/' is no switch"
                         : c.only_because);
  }
  if (c.only == Only::kWindows && !windows_program()) GTEST_SKIP() << "Windows build only";
  if (kUnderAddressSanitizer && c.limits.find("ulimit -v") != std::string::npos)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under ulimit -v";
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path named = work / fs::u8path(c.log_name);
  const fs::path input = root.path() / "stdin";
  std::optional<PipeWriter> pipe;
  for (const auto& [name, bytes] : c.files)
    write_file(work / fs::u8path(name), bytes);
  for (const std::string& name : c.fifos) {
    if (mkfifo((work / name).c_str(), 0600) != 0) throw_errno("mkfifo");
  }
  switch (c.at) {
    case LogAt::kDayPath:
      write_file(day_log_path(work, "261221"), c.log);
      break;
    case LogAt::kNamedFile:
      write_file(named, c.log);
      break;
    case LogAt::kStandardInput:
      write_file(input, c.log);
      break;
    case LogAt::kPipe:
      pipe.emplace(input, [log = c.log](auto put) { put(log); });
      break;
    case LogAt::kNone:
      break;
    case LogAt::kFolder:
      fs::create_directories(day_log_path(work, "261221"));
      break;
    case LogAt::kUnreadable:
      fs::create_directories(named.parent_path());
      fs::create_symlink("/proc/self/mem", named);
      break;
  }
  for (const auto& [path, log] : c.more_logs)
    write_file(work / path, log);
  // The program must not wait for standard input unless it reads the log from it.
  if (c.at != LogAt::kStandardInput && c.at != LogAt::kPipe) write_file(input, "261221 30\n");

  std::vector<std::string> command = program_command();
  command.insert(command.end(), c.args.begin(), c.args.end());
  if (!c.limits.empty())
    command.insert(command.begin(), {"sh", "-c", c.limits + "; exec \"$@\"", "sh"});
  fs::path out_path = root.path() / "stdout";
  const fs::path log_file = c.at == LogAt::kDayPath     ? day_log_path(work, "261221")
                            : c.at == LogAt::kNamedFile ? named
                                                        : input;
  switch (c.output) {
    case Output::kFile:
      break;
    case Output::kFull:
      out_path = "/dev/full";
      break;
    case Output::kClosed:
      out_path.clear();
      break;
    case Output::kWorkFile:
    case Output::kAppendWork:
      out_path = work / "out.txt";
      break;
    case Output::kAppendToLog:
      out_path = log_file;
      break;
  }
  const bool append = c.output == Output::kAppendWork || c.output == Output::kAppendToLog;
  if (c.output == Output::kWorkFile || c.output == Output::kAppendWork) {
    write_file(out_path, append ? read_file_if_any(out_path) : "");
  }
  if (!c.temporary_folder.empty())
    fs::create_directory(root.path() / fs::u8path(c.temporary_folder));
  const std::set<std::string> names_before = names_in(work);
  std::optional<int> status;
  {
    ScopedEnvironment kernel("GAP_REPORT_KERNEL", c.kernel);
    ScopedEnvironment now("GAP_REPORT_TEST_NOW", c.now);
    ScopedEnvironment temporary(
        "TMPDIR",
        c.temporary_folder.empty() ? "" : (root.path() / fs::u8path(c.temporary_folder)).string());
    pid_t pid = start_program(command, work, input, out_path, root.path() / "stderr", append);
    status = wait_for_exit(pid, kRunLimit);
  }
  Outcome run;
  run.status = status;
  if (pipe) {
    EXPECT_EQ(pipe->finish(), "");
  }
  if (c.output == Output::kFile || c.output == Output::kWorkFile || c.output == Output::kAppendWork)
    run.out = read_file(out_path);
  run.err = read_file(root.path() / "stderr");
  EXPECT_EQ(describe_end(run.status), "exit status " + std::to_string(c.status));
  EXPECT_PRED_FORMAT2(same_bytes, c.binary_out ? c.out : as_written(c.out), run.out);
  EXPECT_PRED_FORMAT2(same_bytes, as_written(c.err), run.err);
  // No file is destroyed: not the log, nor any that was there before.
  if (c.at == LogAt::kDayPath || c.at == LogAt::kNamedFile || c.at == LogAt::kStandardInput) {
    EXPECT_PRED_FORMAT2(same_bytes, c.log, read_file(log_file)) << "the log";
  }
  for (const auto& [name, bytes] : c.files)
    EXPECT_PRED_FORMAT2(same_bytes, bytes, read_file(work / fs::u8path(name))) << name;
  // Nothing is left behind but the page.
  std::set<std::string> names_after = names_before;
  if (!c.page.empty()) names_after.insert(c.page_name);
  EXPECT_EQ(names_in(work), names_after);
  const fs::path page_path = work / fs::u8path(c.page_name);
  if (c.files.empty()) {
    ASSERT_EQ(fs::exists(page_path), !c.page.empty());
  }
  if (!c.page.empty()) {
    const std::string page = read_file(page_path);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    for (const std::string& part : c.page)
      EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

/// Compares a file with bytes made on the fly, a block at a time, so that
/// neither is ever held whole.
::testing::AssertionResult file_holds(const fs::path& path, uint64_t size,
                                      const std::function<char(uint64_t)>& byte_at) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return ::testing::AssertionFailure() << "cannot open " << path;
  std::vector<char> block(1 << 20);
  uint64_t at = 0;
  for (size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;) {
    for (size_t i = 0; i < got; ++i, ++at) {
      if (at >= size || block[i] != byte_at(at)) {
        std::fclose(in);
        return ::testing::AssertionFailure() << "the output differs at byte " << at;
      }
    }
  }
  std::fclose(in);
  if (at != size) {
    return ::testing::AssertionFailure() << "the output is " << at << " bytes, not " << size;
  }
  return ::testing::AssertionSuccess();
}

TEST(ArgumentModePipe, ReportsALineOfHundredsOfMiBWholeFromAPipe) {
  // Reported, then one as long that is not, then a short line that is.
  constexpr uint64_t kFillerSize = uint64_t{320} << 20;
  const std::string head = "EQP 10:05:00'000 MOTOR RUN OK ";
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path input = root.path() / "stdin";
  auto put_filler = [](auto& put) {
    std::string block(1 << 20, ' ');
    for (uint64_t done = 0; done < kFillerSize; done += block.size()) {
      for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>('a' + (done + i) % 23);
      put(block);
    }
  };
  PipeWriter pipe(input, [&](auto put) {
    put(ev("10:00:00'000") + head);
    put_filler(put);
    put("\r\nEQP 10:05:10'000 MOTOR RUN OK ");
    put_filler(put);
    put("\n" + ev("10:06:00'000"));
  });
  std::vector<std::string> command = program_command();
  for (const char* arg : {"--gap", "--log", "-", "30"})
    command.push_back(arg);
  pid_t pid = start_program(command, work, input, root.path() / "stdout", root.path() / "stderr");
  std::optional<int> status = wait_for_exit(pid, kLongRunLimit);
  EXPECT_EQ(pipe.finish(), "");
  EXPECT_EQ(describe_end(status), "exit status 0");
  EXPECT_PRED_FORMAT2(same_bytes, std::string(), read_file(root.path() / "stderr"));

  const std::string before = "+5m00.000s\t" + head;
  const std::string after = as_written("\n+50.000s\t" + ev("10:06:00'000"));
  const uint64_t size = before.size() + kFillerSize + after.size();
  EXPECT_TRUE(file_holds(root.path() / "stdout", size, [&](uint64_t at) {
    if (at < before.size()) return before[at];
    at -= before.size();
    if (at < kFillerSize) return static_cast<char>('a' + at % 23);
    return after[at - kFillerSize];
  }));
}

/// Bytes waiting in a pipe, seen from either end.
int bytes_in_pipe(int fd) {
  int waiting = 0;
  if (ioctl(fd, FIONREAD, &waiting) != 0) throw_errno("FIONREAD");
  return waiting;
}

/// Polls `done` every few milliseconds until it holds or `limit` passes.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

/// A log changed under the program while it reads it: every line is reported
/// (threshold 0, a millisecond apart), and all are 64 bytes long, so that the
/// report fills the pipe on standard output while the program holds the log's
/// first buffer. Then `change` is made to the log, and the pipe drained.
class ArgumentModeChangedLog : public ::testing::Test {
 protected:
  static constexpr size_t kLine = 64;
  static constexpr size_t kBuffer = LogReader::kDefaultBufferSize;
  static_assert(kBuffer % kLine == 0, "the buffer ends at a line's end");

  void SetUp() override {
    for (size_t i = 0; log_.size() < 4 * kBuffer; ++i) {
      char line[2 * kLine];
      const size_t ms = i + 1;  // none stamped 00:00:00'000, after which no gap counts
      std::snprintf(line, sizeof line, "EQP %02zu:%02zu:%02zu'%03zu MOTOR RUN OK seq=%-29zu\n",
                    ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000, i);
      ASSERT_EQ(std::strlen(line), kLine);
      log_ += line;
    }
    write_file(work() / "day.log", log_);
  }

  /// Runs `--log day.log 0`, makes `change` once the program waits on the
  /// full pipe, and gives how it ended and what it reported.
  Outcome run_changing_the_log(const std::function<void()>& change) {
    write_file(root_.path() / "stdin", "");
    const fs::path out = root_.path() / "stdout";
    if (mkfifo(out.c_str(), 0600) != 0) throw_errno("mkfifo");
    // The reading end first, without waiting, so that the program's open does
    // not wait either.
    const int report = open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (report < 0) throw_errno("open " + out.string());
    std::vector<std::string> command = program_command();
    for (const char* arg : {"--log", "day.log", "0"})
      command.push_back(arg);
    pid_t pid =
        start_program(command, work(), root_.path() / "stdin", out, root_.path() / "stderr");
    EXPECT_TRUE(within(std::chrono::seconds(60), [&] { return bytes_in_pipe(report) >= 32768; }))
        << "the report did not fill the pipe";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the pipe fills up
    change();
    Outcome run;
    EXPECT_TRUE(within(std::chrono::seconds(60), [&] {
      char block[65536];
      ssize_t got = read(report, block, sizeof block);
      if (got > 0) run.out.append(block, static_cast<size_t>(got));
      return got == 0;  // the program has closed its end
    }));
    close(report);
    run.status = wait_for_exit(pid, kRunLimit);
    run.err = read_file(root_.path() / "stderr");
    return run;
  }

  fs::path work() const { return root_.path() / "work"; }
  const std::string& log() const { return log_; }

 private:
  ScratchFolder root_;
  std::string log_;
};

TEST_F(ArgumentModeChangedLog, CutBelowWhatWasReadEndsAsOnAReadError) {
  // The lines of the first buffer are reported whole, and the next read finds
  // the file shorter than what was read.
  Outcome run = run_changing_the_log([&] { fs::resize_file(work() / "day.log", kBuffer / 2); });
  EXPECT_EQ(describe_end(run.status), "exit status 1");
  EXPECT_PRED_FORMAT2(same_bytes, as_written(kCannotRead), run.err);
  EXPECT_PRED_FORMAT2(same_bytes, as_written(log().substr(kLine, kBuffer - kLine)), run.out);
}

TEST_F(ArgumentModeChangedLog, RenamedOverIsReadToTheEndOfTheFileOpened) {
  Outcome run = run_changing_the_log([&] {
    write_file(work() / "other.log", ev("23:00:00'000") + "a line of another file, cut");
    fs::rename(work() / "other.log", work() / "day.log");
  });
  EXPECT_EQ(describe_end(run.status), "exit status 0");
  EXPECT_PRED_FORMAT2(same_bytes, "", run.err);
  EXPECT_PRED_FORMAT2(same_bytes, as_written(log().substr(kLine)), run.out);
}

TEST(ArgumentModeInterrupt, AnInterruptedRunNeverEndsAsASuccess) {
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path input = root.path() / "stdin";
  if (mkfifo(input.c_str(), 0600) != 0) throw_errno("mkfifo");
  // Read and write: the open waits for no reader, and the pipe stays open as
  // a log that has more to come.
  const int log = open(input.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(log, 0);
  std::vector<std::string> command = program_command();
  for (const char* arg : {"--log", "-", "30"})
    command.push_back(arg);
  pid_t pid = start_program(command, work, input, root.path() / "stdout", root.path() / "stderr");
  std::string lines;
  for (int i = 0; i < 9; ++i)
    lines += ev(clock_time(36000 + 60 * i));
  ASSERT_EQ(write(log, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  EXPECT_TRUE(within(std::chrono::seconds(60), [&] { return bytes_in_pipe(log) == 0; }))
      << "the program did not read the lines";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it waits for more
  kill(pid, SIGINT);
  const std::optional<int> status = wait_for_exit(pid, kRunLimit);
  close(log);
  // POSIX: the signal's own end, which a shell shows as 130. Windows: the
  // console's Ctrl-C status, STATUS_CONTROL_C_EXIT, of which Wine passes on
  // the low byte.
  EXPECT_EQ(describe_end(status), windows_program() ? "exit status 58" : "killed by signal 2");
}

}  // namespace
