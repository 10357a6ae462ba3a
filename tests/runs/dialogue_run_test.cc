// Copyright 2026 The gap_report authors.
//
// Runs the built program as a separate process in a scratch working folder,
// answers from a file on standard input, and compares standard output and
// standard error byte for byte.
//
// The same table runs against the Windows build under Wine:
//   GAP_REPORT_PROGRAM     the command to run ("wine .../gap_report.exe");
//                          the program built beside the tests by default
//   GAP_REPORT_CRLF=1      standard output and error are text mode: each LF the
//                          program writes comes out as CR LF
//   GAP_REPORT_PAUSE_TEXT  what the pause at the end writes, exactly; by default
//                          the POSIX stand-in's line and its LF

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "fixtures.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr char kDayPrompt[] = "Please input the date !! [yymmdd] : ";
constexpr char kDayError[] = "Format Error !\nPlease Input again ! [yymmdd] : ";
constexpr char kThresholdPrompt[] = "Please input the threshold !! [sec] : ";
constexpr char kThresholdError[] = "Format Error !\n Please Input again ! [sec] : ";
constexpr char kPosixPause[] = "Press any key to continue . . . \n";

std::string pause_text() {
  const char* text = std::getenv("GAP_REPORT_PAUSE_TEXT");
  return text != nullptr ? text : kPosixPause;
}

enum class LogKind {
  kFile,        ///< the log holds the case's bytes
  kNone,        ///< nothing at the log's path, not even its folder
  kFolder,      ///< a folder where the log should be
  kUnreadable,  ///< opens, but every read fails
  kFifo,        ///< a FIFO that nobody writes
  kEndless,     ///< a link to /dev/zero: a device that never ends
  kSocket,      ///< a listening local socket
};

struct Case {
  const char* name;
  std::string input;  ///< the operator's answers
  std::string log;
  std::string out;             ///< standard output before the pause, as the program writes it
  std::string day = "261221";  ///< the day code in the log's path
  LogKind kind = LogKind::kFile;
  std::string err = "";
  /// Needs something only the POSIX build does.
  bool posix_only = false;
  Output output = Output::kFile;
  /// GAP_REPORT_KERNEL for the run; unset when empty.
  std::string kernel = "";
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Case> cases() {
  const std::string P = kDayPrompt;
  const std::string T = kThresholdPrompt;
  const std::string DE = kDayError;
  const std::string TE = kThresholdError;
  const std::string PT = P + T;
  const std::string nul(1, '\0');

  // Threshold 30: the exact 30 s is no gap, 30.001 s is.
  const std::string log30 = ev("10:00:00'000") + ev("10:00:30'000") + ev("10:01:00'001");
  const std::string report30 = ev("10:01:00'001");
  // Threshold 1: the same around one second.
  const std::string log1 = ev("10:00:00'000") + ev("10:00:01'000") + ev("10:00:02'001");
  const std::string report1 = ev("10:00:02'001");

  const std::string line200 = [] {
    std::string line = "EQP 10:01:00'000 MOTOR RUN OK ";
    return line + filler(199 - line.size()) + "\n";
  }();
  const std::string huge_reported = "EQP 10:01:00'000 MOTOR RUN OK " + filler(1100 * 1024);
  const std::string huge_quiet = "EQP 10:01:10'000 MOTOR RUN OK " + filler(1100 * 1024 + 7);

  // More lines than the reader's buffer holds, of varying length, every third
  // one ending in CR LF: each is reported.
  std::string many_log, many_report;
  for (int i = 1; i <= 9000; ++i) {
    std::string line = "EQP " + clock_time(i) + " MOTOR RUN OK " + filler(i % 41);
    many_log += line + (i % 3 == 0 ? "\r\n" : "\n");
    if (i > 1) many_report += line + "\n";
  }

  return {
      // The dialogue.
      {"SeveralAnswersOnOneLine", "261221 2.5\n",
       ev("10:00:00'000") + ev("10:00:02'500") + ev("10:00:05'001"), PT + ev("10:00:05'001")},
      {"BlanksAndEmptyLinesBeforeAnswers", "\n  261221\n\n\t30\n", log30, PT + report30},
      {"TooLongDayCodeThenDayCodeOnOneLine", "2612210 261221 30\n", log30, P + DE + T + report30},
      {"VeryLongDayCodeRefusedOnce", std::string(300, '1') + " 261221 30\n", log30,
       P + DE + T + report30},
      {"DayCodesWithSeparatorsRefused", "26/221 26\\221 26:221 261221 30\n", log30,
       P + DE + DE + DE + T + report30},
      {"DayCodeWithNulRefused", "26" + nul + "221 261221 30\n", log30, P + DE + T + report30},
      {"OneByteDayCode", "7 30\n", log30, PT + report30, "7"},
      {"NegativeAndNoNumberThresholdsRefused", "261221 -1 x5 30\n", log30, PT + TE + TE + report30},
      {"ThresholdIsTheNumberBeforeOtherBytes", "261221 2abc\n",
       ev("10:00:00'000") + ev("10:00:02'000") + ev("10:00:04'001"), PT + ev("10:00:04'001")},
      {"ExponentWithoutDigitsIsLeftOut", "261221 1e\n", log1, PT + report1},
      {"ThresholdWithExponent", "261221 3e1\n", log30, PT + report30},
      {"ThresholdZeroReportsRisingStampsOnly", "261221 0\n",
       ev("01:00:00'000") + ev("01:00:00'001") + ev("01:00:00'001") + ev("01:00:00'000") +
           ev("01:00:00'005"),
       PT + ev("01:00:00'001") + ev("01:00:00'005")},
      {"TenthOfASecondLiesAbove100Ms", "261221 0.1\n",
       ev("10:00:00'000") + ev("10:00:00'100") + ev("10:00:00'201"), PT + ev("10:00:00'201")},
      // 0.01 rounds to a float below it; in double, times 1000, that is below 10.
      {"HundredthOfASecondLiesBelow10Ms", "261221 0.01\n",
       ev("10:00:00'000") + ev("10:00:00'010") + ev("10:00:00'019"), PT + ev("10:00:00'010")},
      {"ThresholdRoundedToSinglePrecision", "261221 0.0999999999\n",
       ev("10:00:00'000") + ev("10:00:00'100") + ev("10:00:00'201"), PT + ev("10:00:00'201")},

      // Answers that end early.
      {"NoAnswersReadTheEmptyDayWithOneSecond", "",
       ev("10:00:00'000") + ev("10:00:01'000") + ev("10:00:03'000"), PT + ev("10:00:03'000"), ""},
      {"OnlyBlanksReadTheEmptyDay", " \n\t\n", log1, PT + report1, ""},
      {"EndAfterDayCodeKeepsOneSecond", "261221\n", log1, PT + report1},
      {"EndAfterTooLongDayCode", "1234567\n", log1, P + DE + "\n", "123456"},
      {"EndAfterNegativeThreshold", "261221 -1\n", log1, PT + TE + "\n"},
      {"EndAfterNoNumberKeepsOneSecond", "261221 abc\n", log1, PT + TE + report1},

      // Opening and reading the log.
      {"NoLogFolder", "261221 30\n", "", PT + kCannotOpen, "261221", LogKind::kNone},
      {"OnlyAnotherDaysLog", "261221 30\n", log30, PT + kCannotOpen, "261220"},
      {"FolderAtTheLogsPath", "261221 30\n", "", PT + kCannotOpen, "261221", LogKind::kFolder},
      {"EmptyLog", "261221 30\n", "", PT},
      {"ReadError", "261221 30\n", "", PT, "261221", LogKind::kUnreadable, kCannotRead, true},
      {"FifoAtTheLogsPath", "261221 30\n", "", PT + kCannotOpen, "261221", LogKind::kFifo},
      {"DeviceAtTheLogsPath", "261221 30\n", "", PT + kCannotOpen, "261221", LogKind::kEndless},
      {"SocketAtTheLogsPath", "261221 30\n", "", PT + kCannotOpen, "261221", LogKind::kSocket},

      // Where the report cannot be written: one line on standard error, no pause.
      {"FullDisk", "261221 30\n", log30, "", "261221", LogKind::kFile, kCannotWrite, false,
       Output::kFull},
      {"ClosedStandardOutput", "261221 30\n", log30, "", "261221", LogKind::kFile, kCannotWrite,
       false, Output::kClosed},
      // The prompts have gone into the log; the report does not follow them.
      {"ReportIntoTheLogItReads", "261221 0\n", log30, PT, "261221", LogKind::kFile, kCannotWrite,
       false, Output::kAppendToLog},

      // Which lines are reported.
      {"OnlyOneLine", "261221 0\n", ev("10:00:00'000"), PT},
      {"ExactThresholdIsNoGap", "261221 30\n", log30, PT + report30},
      {"StartEventNotReportedAndNextGapCountsFromIt", "261221 30\n",
       ev("10:00:00'000") + ev("10:05:00'000", "START") + ev("10:05:10'000") + ev("10:06:00'000"),
       PT + ev("10:06:00'000")},
      {"OnlyStartAsSecondWordIsAStartEvent", "261221 30\n",
       ev("10:00:00'000") + ev("10:05:00'000", "STARTED") + "EQP 10:10:00'000 START RUN OK\n",
       PT + ev("10:05:00'000", "STARTED") + "EQP 10:10:00'000 START RUN OK\n"},
      {"StartWordCarriedToALineWithoutWords", "261221 30\n",
       ev("10:00:00'000") + ev("10:00:10'000", "START") + "EQP 10:05:00'000\n" + ev("10:06:00'000"),
       PT + ev("10:06:00'000")},
      {"NothingAfterAMidnightStamp", "261221 30\n",
       ev("10:00:00'000") + ev("00:00:00'000") + ev("10:00:00'000") + ev("10:01:00'000"),
       PT + ev("10:01:00'000")},
      {"NegativeGapNotReported", "261221 30\n",
       ev("10:00:00'000") + ev("09:00:00'000") + ev("09:01:00'000"), PT + ev("09:01:00'000")},
      {"BlankAndNoteLinesDoNotHideAGap", "261221 30\n",
       ev("10:00:00'000") + "\n \t\r\n\v\f\nnote: restarted by hand\n" + ev("10:01:00'000"),
       PT + ev("10:01:00'000")},
      {"PartlyMatchingTimesKeepTheFieldsBefore", "261221 30\n",
       ev("10:00:00'000") + "EQP 10 :05:00'000 A B C\n" + "EQP 10: 06:00'000 A B C\n" +
           "EQP 10:07\n",
       PT + "EQP 10: 06:00'000 A B C\n" + "EQP 10:07\n"},
      {"SignedFields", "261221 30\n",
       ev("10:00:00'000") + "EQP 9:+60:-30'+500 A B C\n" + ev("09:59:31'000") + ev("10:00:31'000"),
       PT + ev("10:00:31'000")},
      {"StampsWrapAround", "261221 30\n",
       ev("00:00:01'000") + "EQP 1193:03:00'000 A B C\n" + ev("00:00:50'000") +
           "EQP 4294967296:00:51'000 A B C\n" + ev("00:01:30'000"),
       PT + ev("00:00:50'000") + ev("00:01:30'000")},
      {"WordsOfAnyLengthAndBlanksBetween", "261221 30\n",
       ev("10:00:00'000") + "EQUIPMENT_CONTROLLER_01 10:01:00'000 MOTORCONTROLLER START BOOT\n" +
           "EQP\t10:02:00'000 \t MOTOR  START\tBOOT\n" +
           "EQP 10:03:00'000 MOTOR STARTSTARTSTART BOOT\n" + "EQP 10:04:00'000 M START\n" +
           "EQP 10:05:00'000 A START",
       PT + "EQP 10:03:00'000 MOTOR STARTSTARTSTART BOOT\n"},
      {"MillisecondsAreAnInteger", "261221 1.25\n",
       ev("10:00:00'000") + ev("10:00:01'5") + ev("10:00:02'260"), PT + ev("10:00:02'260")},

      // How reported lines are written.
      {"LongLineWrittenWhole", "261221 30\n", ev("10:00:00'000") + line200 + ev("10:02:00'000"),
       PT + line200 + ev("10:02:00'000")},
      {"LinesLongerThanTheReadersBuffer", "261221 30\n",
       ev("10:00:00'000") + huge_reported + "\r\n" + huge_quiet + "\n" + ev("10:02:00'000"),
       PT + huge_reported + "\n" + ev("10:02:00'000")},
      {"LogLongerThanTheReadersBuffer", "261221 0.5\n", many_log, PT + many_report},
      {"CrBeforeLfDroppedOthersKept", "261221 30\n",
       "EQP 10:00:00'000 MOTOR RUN OK\r\n"
       "EQP 10:01:00'000 MOTOR RUN OK a\rb\r\n"
       "EQP 10:02:00'000 MOTOR RUN OK\r\r\n",
       PT + "EQP 10:01:00'000 MOTOR RUN OK a\rb\n" + "EQP 10:02:00'000 MOTOR RUN OK\r\n"},
      {"NulBytesWrittenAsTheyAre", "261221 30\n",
       ev("10:00:00'000") + "EQP 10:01:00'000 MO" + nul + "TOR RUN OK " + nul + nul + "end\n" +
           "EQP 10:02:00'000 SYSTEM START" + nul + " BOOT\n",
       PT + "EQP 10:01:00'000 MO" + nul + "TOR RUN OK " + nul + nul + "end\n" +
           "EQP 10:02:00'000 SYSTEM START" + nul + " BOOT\n"},
      {"CtrlZEndsTheLog", "261221 30\n",
       ev("10:00:00'000") + ev("10:01:00'000") + "EQP 10:03:00'000 MO\x1a" + "TOR RUN OK\n" +
           ev("10:10:00'000"),
       PT + ev("10:01:00'000") + "EQP 10:03:00'000 MO"},
      {"LastLineWithoutLineFeed", "261221 30\n",
       ev("10:00:00'000") + "EQP 10:01:00'000 MOTOR RUN OK", PT + "EQP 10:01:00'000 MOTOR RUN OK"},

      // A GAP_REPORT_KERNEL that names no kernel is said on standard error;
      // the dialogue goes on with the fastest kernel.
      with_kernel("mmx",
                  Case{"UnknownKernelIsSaidAndTheDialogueGoesOn", "261221 30\n", log30,
                       PT + report30, "261221", LogKind::kFile,
                       "GAP_REPORT_KERNEL: no kernel named 'mmx' (there are: avx2 sse41 sse2 "
                       "swar)\n"}),
  };
}

/// Runs the program in `root`/work on `input` and waits for it; `log` is
/// where Output::kAppendToLog appends standard output.
Outcome run_in(const fs::path& root, const std::string& input, Output output = Output::kFile,
               const fs::path& log = fs::path(), const std::string& kernel = "") {
  write_file(root / "stdin", input);
  fs::path out_path = root / "stdout";
  if (output == Output::kFull) out_path = "/dev/full";
  if (output == Output::kClosed) out_path.clear();
  if (output == Output::kAppendToLog) out_path = log;
  pid_t pid;
  {
    ScopedEnvironment forced("GAP_REPORT_KERNEL", kernel);
    pid = start_program(program_command(), root / "work", root / "stdin", out_path, root / "stderr",
                        output == Output::kAppendToLog);
  }
  Outcome outcome;
  outcome.status = wait_for_exit(pid, kRunLimit);
  if (output == Output::kFile) outcome.out = read_file(root / "stdout");
  outcome.err = read_file(root / "stderr");
  return outcome;
}

/// A local socket bound at `path` and listening; the caller closes it.
int listening_socket(const fs::path& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw_errno("socket");
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  if (name.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0)
    throw_errno("bind " + name);
  return fd;
}

class GapReportRun : public ::testing::TestWithParam<Case> {};

TEST_P(GapReportRun, WritesExactlyTheExpectedBytes) {
  const Case& c = GetParam();
  if (c.posix_only && windows_program()) {
    GTEST_SKIP() << "POSIX build only: the log is a link to /proc/self/mem, which opens but "
                    "fails every read with EIO";
  }
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path log = day_log_path(work, c.day);
  int socket_fd = -1;
  switch (c.kind) {
    case LogKind::kFile:
      write_file(log, c.log);
      break;
    case LogKind::kNone:
      break;
    case LogKind::kFolder:
      fs::create_directories(log);
      break;
    case LogKind::kUnreadable:
      fs::create_directories(log.parent_path());
      fs::create_symlink("/proc/self/mem", log);
      break;
    case LogKind::kFifo:
      fs::create_directories(log.parent_path());
      if (mkfifo(log.c_str(), 0644) != 0) throw_errno("mkfifo");
      break;
    case LogKind::kEndless:
      fs::create_directories(log.parent_path());
      fs::create_symlink("/dev/zero", log);
      break;
    case LogKind::kSocket:
      fs::create_directories(log.parent_path());
      socket_fd = listening_socket(log);
      break;
  }

  Outcome run = run_in(root.path(), c.input, c.output, log, c.kernel);
  if (socket_fd >= 0) close(socket_fd);
  EXPECT_EQ(describe_end(run.status), "exit status 0");
  // The pause is only written after a report that reached standard output.
  const std::string pause = c.output == Output::kFile ? pause_text() : "";
  if (c.output == Output::kAppendToLog) run.out = read_file(log).substr(c.log.size());
  EXPECT_PRED_FORMAT2(same_bytes, as_written(c.out) + pause, run.out);
  EXPECT_PRED_FORMAT2(same_bytes, as_written(c.err), run.err);
}

INSTANTIATE_TEST_SUITE_P(Table, GapReportRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST(GapReportOutOfMemory, SaysSoAndEndsWithoutThePause) {
  if (windows_program()) GTEST_SKIP() << "POSIX build only: the limit is set by ulimit -v";
  if (kUnderAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under ulimit -v";
  ScratchFolder root;
  write_file(day_log_path(root.path() / "work", "261221"), ev("10:00:00'000") + ev("10:01:00'000"));
  write_file(root.path() / "stdin", "261221 30\n");
  // Room for the program to start, not for the reader's buffer.
  std::vector<std::string> command = {"sh", "-c", "ulimit -v 7600; exec \"$@\"", "sh"};
  for (const std::string& word : program_command())
    command.push_back(word);
  pid_t pid = start_program(command, root.path() / "work", root.path() / "stdin",
                            root.path() / "stdout", root.path() / "stderr");
  EXPECT_EQ(describe_end(wait_for_exit(pid, kRunLimit)), "exit status 0");
  EXPECT_PRED_FORMAT2(same_bytes, std::string(kDayPrompt) + kThresholdPrompt,
                      read_file(root.path() / "stdout"));
  EXPECT_PRED_FORMAT2(same_bytes, std::string(kCannotRead), read_file(root.path() / "stderr"));
}

/// Log lines of one fixed size that divides the page size, each written by one
/// write() at an offset that is a multiple of it: a reader sees a line whole or
/// not at all, never torn.
constexpr size_t kAppendedLineSize = 64;

std::string appended_line(int index) {
  std::string line =
      "EQP " + clock_time(index) + " MOTOR RUN OK seq=" + std::to_string(index) + " ";
  line.resize(kAppendedLineSize - 1, '.');
  return line + "\n";
}

TEST(GapReportGrowingLog, ReportsWholeLinesOfTheFileOnly) {
  constexpr int kLinesBefore = 30000;
  constexpr int kMaxLinesAppended = 50000;  // the stamps stay within one day
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path log = day_log_path(work, "261221");
  std::string before;
  for (int i = 1; i <= kLinesBefore; ++i)
    before += appended_line(i);
  write_file(log, before);
  write_file(root.path() / "stdin", "261221 0.5\n");

  // Every line is a second after the one before: each but the first is reported.
  pid_t pid = start_program(program_command(), work, root.path() / "stdin", root.path() / "stdout",
                            root.path() / "stderr");
  std::atomic<bool> program_ended{false};
  std::string writer_error;
  std::thread writer([&] {
    int fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
      writer_error = std::string("open: ") + std::strerror(errno);
      return;
    }
    for (int i = kLinesBefore + 1; i <= kLinesBefore + kMaxLinesAppended && !program_ended; ++i) {
      std::string line = appended_line(i);
      if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        writer_error = std::string("write: ") + std::strerror(errno);
        break;
      }
      if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    close(fd);
  });
  std::optional<int> status = wait_for_exit(pid, kRunLimit);
  program_ended = true;
  writer.join();
  EXPECT_EQ(writer_error, "");

  EXPECT_EQ(describe_end(status), "exit status 0");
  EXPECT_PRED_FORMAT2(same_bytes, std::string(), read_file(root.path() / "stderr"));
  const std::string out = read_file(root.path() / "stdout");
  const std::string head = as_written(std::string(kDayPrompt) + kThresholdPrompt);
  const std::string tail = pause_text();
  ASSERT_GE(out.size(), head.size() + tail.size());
  ASSERT_PRED_FORMAT2(same_bytes, head, out.substr(0, head.size()));
  ASSERT_PRED_FORMAT2(same_bytes, tail, out.substr(out.size() - tail.size()));
  const std::string report = out.substr(head.size(), out.size() - head.size() - tail.size());

  // The report is the file after its first line, up to some line's end: at
  // least the lines there before the program started, each one whole.
  const std::string file = read_file(log);
  const std::string all_reportable = as_written(file.substr(kAppendedLineSize));
  EXPECT_GE(report.size(), as_written(before.substr(kAppendedLineSize)).size());
  ASSERT_LE(report.size(), all_reportable.size());
  EXPECT_PRED_FORMAT2(same_bytes, all_reportable.substr(0, report.size()), report);
  EXPECT_TRUE(report.empty() || report.back() == '\n') << "the report ends inside a line";
  // How far the reading overlapped the writing, for the record.
  RecordProperty("lines_appended",
                 static_cast<int>((file.size() - before.size()) / kAppendedLineSize));
  RecordProperty(
      "appended_lines_reported",
      static_cast<int>((report.size() - as_written(before.substr(kAppendedLineSize)).size()) /
                       as_written(appended_line(1)).size()));
}

TEST(GapReportLargeLog, ReadsAndReReadsLinesPastFourGiB) {
  // A sparse file: a note line whose rest is a hole of zeros (NUL bytes are
  // word bytes, so it is one line of more than 4 GiB), then lines beyond 2^32,
  // one of them longer than the reader's buffer, so it is read again from its
  // start offset to be written.
  constexpr off_t kHole = (off_t{1} << 32) + 4096;
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path log = day_log_path(work, "261221");
  const std::string head = ev("10:00:00'000") + "note ";
  const std::string long_line = "EQP 10:01:00'000 MOTOR RUN OK " + filler(1100 * 1024) + "\n";
  const std::string tail = "\n" + ev("10:00:20'000") + long_line + ev("10:02:00'000");
  write_file(log, head);
  {
    int fd = open(log.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), kHole), static_cast<ssize_t>(tail.size()))
        << std::strerror(errno);
    close(fd);
  }
  Outcome run = run_in(root.path(), "261221 30\n");
  fs::remove(log);  // the file takes no room, but a copy of it would
  EXPECT_EQ(describe_end(run.status), "exit status 0");
  EXPECT_PRED_FORMAT2(
      same_bytes,
      as_written(std::string(kDayPrompt) + kThresholdPrompt + long_line + ev("10:02:00'000")) +
          pause_text(),
      run.out);
  EXPECT_PRED_FORMAT2(same_bytes, std::string(), run.err);
}

}  // namespace
