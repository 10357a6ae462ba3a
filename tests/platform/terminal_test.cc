// Copyright 2026 The gap_report authors.
//
// Runs the built program on a pseudo-terminal, typing the answers the way an
// operator would: it has to wait at each prompt, and at the pause take one key
// press with the terminal out of line mode and without echo, then put the
// terminal back as it was.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "program_runner.h"

namespace {

constexpr char kDayPrompt[] = "Please input the date !! [yymmdd] : ";
constexpr char kThresholdPrompt[] = "Please input the threshold !! [sec] : ";
constexpr char kPause[] = "Press any key to continue . . . ";

/// Bounds every wait for output, so that a hang fails the test.
constexpr auto kOutputLimit = std::chrono::seconds(10);
/// How long the program is watched for output it should not write.
constexpr auto kQuietTime = std::chrono::milliseconds(300);

/// With threshold 30: the 30 s gap is none, the gap before the start event is
/// not reported, the one after it is.
constexpr char kLog[] =
    "EQP 10:00:00'000 MOTOR RUN OK\n"
    "EQP 10:00:30'000 MOTOR RUN OK\n"
    "EQP 10:01:00'001 VALVE OPEN OK\n"
    "EQP 10:05:00'000 SYSTEM START BOOT\n"
    "EQP 10:05:40'000 SENSOR READ LATE\n";
/// The report as the terminal shows it: its line discipline turns LF into CR LF.
constexpr char kReportOnTerminal[] =
    "EQP 10:01:00'001 VALVE OPEN OK\r\n"
    "EQP 10:05:40'000 SENSOR READ LATE\r\n";

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    work_dir_ = root_.path() / "work";
    write_file(day_log_path(work_dir_, "261221"), kLog);
    const std::string dir = work_dir_.string();
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      execl(GAP_REPORT_EXE, GAP_REPORT_EXE, static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid_, 0) << "forkpty: " << std::strerror(errno);
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  /// Reads until `text` comes up in the output after the last text waited for.
  ::testing::AssertionResult shows(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kOutputLimit;
    for (;;) {
      size_t found = transcript_.find(text, examined_);
      if (found != std::string::npos) {
        examined_ = found + text.size();
        return ::testing::AssertionSuccess();
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(left)) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" did not show; the terminal showed \"" << transcript_ << "\"";
      }
    }
  }

  /// Nothing more is written for a while and the program has not ended: it
  /// is waiting for input.
  ::testing::AssertionResult waits() {
    size_t before = transcript_.size();
    read_some(kQuietTime);
    if (transcript_.size() != before) {
      return ::testing::AssertionFailure()
             << "went on writing \"" << transcript_.substr(before) << "\"";
    }
    int status;
    pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got != 0) {
      if (got == pid_) pid_ = -1;
      return ::testing::AssertionFailure() << "ended (" << describe_end(status) << ")";
    }
    return ::testing::AssertionSuccess();
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  /// The terminal's local modes. On Linux the master reports the settings the
  /// program made on its side.
  tcflag_t local_modes() {
    struct termios modes;
    if (tcgetattr(master_, &modes) != 0) {
      ADD_FAILURE() << "tcgetattr: " << std::strerror(errno);
      return 0;
    }
    return modes.c_lflag;
  }

  /// Polls until the terminal has left line mode and echo, within the limit.
  bool leaves_line_mode_and_echo() {
    const auto deadline = std::chrono::steady_clock::now() + kOutputLimit;
    while ((local_modes() & (ICANON | ECHO)) != 0) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  /// Reads what the program writes to the end, and waits for it to exit.
  std::string run_to_end() {
    const auto deadline = std::chrono::steady_clock::now() + kOutputLimit;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(left)) break;
    }
    std::optional<int> status = wait_for_exit(pid_, kOutputLimit);
    pid_ = -1;
    return describe_end(status);
  }

  const std::string& transcript() const { return transcript_; }

  void send(int signal_number) { ASSERT_EQ(kill(pid_, signal_number), 0); }

 private:
  /// Appends what the master has to read within `limit`. False when nothing
  /// came: the time ran out, or the program's side of the terminal is closed.
  bool read_some(std::chrono::milliseconds limit) {
    struct pollfd ready = {master_, POLLIN, 0};
    int polled;
    do {
      polled = poll(&ready, 1, static_cast<int>(limit.count()));
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0) return false;
    char buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;  // EIO once the program has closed the terminal
    transcript_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  ScratchFolder root_;
  std::filesystem::path work_dir_;
  pid_t pid_ = -1;
  int master_ = -1;
  std::string transcript_;
  size_t examined_ = 0;
};

TEST_F(TerminalRun, WaitsAtEachPromptAndForOneKeyAtThePause) {
  ASSERT_TRUE(shows(kDayPrompt));
  EXPECT_TRUE(waits());
  type("261221\n");
  ASSERT_TRUE(shows(kThresholdPrompt));
  EXPECT_TRUE(waits());
  type("30\n");
  ASSERT_TRUE(shows(kPause));
  EXPECT_TRUE(leaves_line_mode_and_echo());
  EXPECT_TRUE(waits());
  type("x");  // no Enter
  // The terminal is put back before the line feed that ends the pause.
  ASSERT_TRUE(shows("\r\n"));
  EXPECT_EQ(local_modes() & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
  EXPECT_EQ(run_to_end(), "exit status 0");
  // The answers are echoed while the line discipline is in line mode; the key
  // pressed at the pause is not.
  EXPECT_EQ(transcript(), std::string(kDayPrompt) + "261221\r\n" + kThresholdPrompt + "30\r\n" +
                              kReportOnTerminal + kPause + "\r\n");
}

TEST_F(TerminalRun, AnswersOnOneLineNeedNoFurtherInput) {
  ASSERT_TRUE(shows(kDayPrompt));
  type("2612210 261221 30\n");
  ASSERT_TRUE(shows(kPause));
  EXPECT_TRUE(leaves_line_mode_and_echo());
  EXPECT_TRUE(waits());
  type("x");
  EXPECT_EQ(run_to_end(), "exit status 0");
  EXPECT_EQ(transcript(), std::string(kDayPrompt) + "2612210 261221 30\r\n" +
                              "Format Error !\r\nPlease Input again ! [yymmdd] : " +
                              kThresholdPrompt + kReportOnTerminal + kPause + "\r\n");
}

class TerminalSignal : public TerminalRun, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalSignal, AtThePauseEndsTheProgramAndGivesTheTerminalBack) {
  const int signal_number = GetParam();
  ASSERT_TRUE(shows(kDayPrompt));
  type("261221 30\n");
  ASSERT_TRUE(shows(kPause));
  ASSERT_TRUE(leaves_line_mode_and_echo());
  send(signal_number);
  EXPECT_EQ(run_to_end(), "killed by signal " + std::to_string(signal_number));
  EXPECT_EQ(local_modes() & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO))
      << "the terminal is left without line editing or echo";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           switch (info.param) {
                             case SIGINT:
                               return std::string("Interrupt");
                             case SIGTERM:
                               return std::string("Termination");
                             default:
                               return std::string("Hangup");
                           }
                         });

}  // namespace
