// Copyright 2026 The gap_report authors.
//
// The watch where its log, its output or its command misbehave: a report
// that cannot be written, a log written anew in place, a signal while a
// huge file is read, standard output that is the log, a log that can never
// be one, a day's unfinished last line, lines without a time, a log gone
// missing, and the command of --on-silence that hangs. Real processes, real
// time, short thresholds and a bound on every wait; run against the Windows
// build under Wine too where it can show the case.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "fixtures.h"
#include "live_run.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

/// Writes `bytes` over the start of the file at `path`, in one write, without
/// cutting it first: the file is the same, its old bytes gone.
void write_over(const fs::path& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

/// A line of another writer, longer than ev()'s.
std::string pump(const std::string& stamp) {
  return "QP " + stamp + " PUMP RUN OK seq=3 pressure=1.25bar\n";
}

std::string lines_from(int first, int count, const std::string& hour = "10") {
  std::string lines;
  for (int i = first; i < first + count; ++i) {
    const std::string second = (i < 10 ? "0" : "") + std::to_string(i);
    lines += ev(hour + ":00:" + second + "'000");
  }
  return lines;
}

// A report that cannot be written ends the watch at once, as it ends a run
// over a finished log: its message, status 1.
TEST(WatchRun, EndsWhenTheReportCannotBeWritten) {
  struct Case {
    const char* name;
    const char* shell;  ///< what the program starts under, if anything
    bool closed_output;
    bool full_device;
  };
  const Case cases[] = {
      {"a full disk", nullptr, false, true},
      {"a file-size limit", "ulimit -f 1; trap '' XFSZ; exec \"$@\"", false, false},
      {"a closed standard output", nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.full_device && !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    LiveRun run({"--watch", "--log", "equipment.log", "0"});
    if (c.shell != nullptr) run.start_through_shell(c.shell);
    if (c.closed_output) run.output_to("");
    if (c.full_device) run.output_to("/dev/full");
    const fs::path log = run.work() / "equipment.log";
    write_file(log, ev("10:00:00'000"));
    run.start();
    std::this_thread::sleep_for(milliseconds(300));
    // Four kibibytes of report, beyond the limit and any buffer.
    std::string lines;
    for (int i = 0; i < 80; ++i)
      lines += ev("10:00:01'000") + ev("10:00:02'000");
    append_file(log, lines);
    EXPECT_EQ(run.end(), "exit status 1") << run.err();
    EXPECT_NE(run.err().find("Can not write the report !!"), std::string::npos) << run.err();
  }
}

// The reader of the report went away (SIGPIPE ignored, as a service manager
// may leave it): the watch ends, saying so.
TEST(WatchRun, EndsWhenTheReportsReaderWentAway) {
  LiveRun run({"--watch", "--log", "equipment.log", "0"});
  const fs::path fifo = run.work() / "report.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  run.output_to(fifo);
  run.start_through_shell("trap '' PIPE; exec \"$@\"");
  write_file(run.work() / "equipment.log", ev("10:00:00'000") + ev("10:00:01'000"));
  run.start();
  char got[256];
  EXPECT_TRUE(comes_true([&] { return read(reader, got, sizeof got) > 0; }));
  close(reader);
  append_file(run.work() / "equipment.log", lines_from(2, 40));
  EXPECT_EQ(run.end(), "exit status 1") << run.err();
  EXPECT_NE(run.err().find("Can not write the report !!"), std::string::npos) << run.err();
}

// A log written anew in place between two looks, as cp or a logger that
// rewrites its file does: the bytes the watch read are gone, and it reads
// the log from its beginning, reporting no line that is in no version of it.
TEST(WatchRun, ReadsALogWrittenAnewInPlaceFromItsBeginning) {
  struct Case {
    const char* name;
    std::string anew;
    std::string report_after;
  };
  const std::string first = ev("10:00:00'000") + ev("10:00:01'000") + ev("10:00:02'000");
  const Case cases[] = {
      // Longer: its line at the old size would be cut in two.
      {"longer",
       pump("08:00:00'000") + pump("08:00:00'200") + pump("08:00:03'000") + pump("08:00:03'100"),
       pump("08:00:03'000")},
      // The same size, other bytes.
      {"the same size", ev("11:00:00'000") + ev("11:00:05'000") + ev("11:00:05'300"),
       ev("11:00:05'000")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRun run({"--watch", "--log", "equipment.log", "0.5"});
    const fs::path log = run.work() / "equipment.log";
    write_file(log, first);
    run.start();
    EXPECT_TRUE(run.out_holds(as_written(ev("10:00:02'000"))));
    write_over(log, c.anew);
    EXPECT_TRUE(
        run.err_holds("equipment.log: the log was written anew: reading it from its "
                      "beginning"))
        << run.err();
    EXPECT_TRUE(run.out_holds(as_written(c.report_after))) << run.out();
    EXPECT_EQ(run.stop(), "exit status 130");
    EXPECT_EQ(run.out(), as_written(ev("10:00:01'000") + ev("10:00:02'000") + c.report_after));
  }
}

// A signal while the watch reads a huge file (a link to a 200 GiB sparse
// one, all zeros): it ends within the bound, its report so far complete.
TEST(WatchRun, EndsOnASignalWhateverItIsReading) {
  LiveRun run({"--watch", "--log", "equipment.log", "0.5"});
  const fs::path log = run.work() / "equipment.log";
  write_file(log, ev("10:00:00'000") + ev("10:00:01'000"));
  run.start();
  EXPECT_TRUE(run.out_holds(as_written(ev("10:00:01'000"))));
  const fs::path huge = run.work() / "huge";
  {
    const int fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    if (ftruncate(fd, off_t{200} << 30) != 0) {
      close(fd);
      GTEST_SKIP() << "this file system holds no sparse file of 200 GiB";
    }
    close(fd);
  }
  fs::create_symlink(huge, run.work() / "link");
  fs::rename(run.work() / "link", log);
  EXPECT_TRUE(run.err_holds("equipment.log: the log was replaced"));
  std::this_thread::sleep_for(milliseconds(300));
  if (windows_program()) {
    EXPECT_EQ(run.stop(SIGINT), "exit status 130");
  } else {
    EXPECT_EQ(run.stop(SIGTERM), "exit status 143");
  }
  EXPECT_EQ(run.out(), as_written(ev("10:00:01'000")));
}

// Standard output that is the log the watch comes to follow: refused as
// the run over a finished log refuses it, status 2, rather than the report
// feeding on itself.
TEST(WatchRun, RefusesToFollowALogThatIsItsStandardOutput) {
  const std::string refusal = "input file is output file";
  {
    SCOPED_TRACE("appended to the next day's log");
    LiveRun run({"--watch", "0.2"}, {"GAP_REPORT_TEST_NOW=261221 23:59:59'300"});
    write_file(day_log_path(run.work(), "261221"), ev("23:59:58'000"));
    const fs::path tomorrow = day_log_path(run.work(), "261222");
    fs::create_directories(tomorrow.parent_path());
    write_file(tomorrow, ev("00:00:01'000"));
    run.output_to(tomorrow, true);
    run.start();
    EXPECT_EQ(run.end(), "exit status 2") << run.err();
    EXPECT_NE(run.err().find(refusal), std::string::npos) << run.err();
    EXPECT_EQ(read_file(tomorrow), ev("00:00:01'000"));
  }
  {
    SCOPED_TRACE("the log replaced by standard output's file");
    LiveRun run({"--watch", "--log", "equipment.log", "0.2"});
    const fs::path report = run.work() / "report.txt";
    run.output_to(report);
    write_file(run.work() / "equipment.log", ev("10:00:00'000") + ev("10:00:01'000"));
    run.start();
    EXPECT_TRUE(comes_true([&] { return read_file(report) == as_written(ev("10:00:01'000")); }));
    fs::rename(report, run.work() / "equipment.log");
    EXPECT_EQ(run.end(), "exit status 2") << run.err();
    EXPECT_NE(run.err().find(refusal), std::string::npos) << run.err();
    EXPECT_EQ(read_file(run.work() / "equipment.log"), as_written(ev("10:00:01'000")));
  }
}

// What can never become a readable log is said, and the watch stops; only a
// missing log is awaited.
TEST(WatchRun, StopsWhereTheLogCanNeverBeOne) {
  struct Case {
    const char* name;
    std::string log;
    const char* why;
  };
  const Case cases[] = {
      {"a folder", "folder", "Can not open the file !! (a folder)"},
      {"a device", windows_program() ? "NUL" : "/dev/null",
       "Can not open the file !! (not a regular file)"},
      {"a log it may not read", "secret.log", "Can not open the file !! (no permission)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRun run({"--watch", "--log", c.log, "0.2"});
    fs::create_directory(run.work() / "folder");
    write_file(run.work() / "secret.log", ev("10:00:00'000"));
    fs::permissions(run.work() / "secret.log", fs::perms::none);
    if (c.log == "secret.log" && (geteuid() == 0 || windows_program())) {
      // Root reads any file, and Wine maps no Unix permission to a denial.
      continue;
    }
    run.start();
    EXPECT_EQ(run.end(), "exit status 1") << run.err();
    EXPECT_NE(run.err().find(c.why), std::string::npos) << run.err();
    EXPECT_EQ(run.err().find("waiting for the log"), std::string::npos) << run.err();
  }
}

// A day's last line without a line feed, taken when the next day's log
// appears, ends its line in the report: the next day's lines start their own.
TEST(WatchRun, EndsADaysUnfinishedLastLineInTheReport) {
  LiveRun run({"--watch", "5"}, {"GAP_REPORT_TEST_NOW=261221 23:59:59'300"});
  write_file(day_log_path(run.work(), "261221"),
             ev("23:59:40'000") + ev("23:59:50'000") + "EQP 23:59:58'000 MOTOR LAST OK");
  run.start();
  EXPECT_TRUE(run.out_holds(as_written(ev("23:59:50'000"))));
  write_file(day_log_path(run.work(), "261222"), ev("00:00:09'000"));
  EXPECT_TRUE(run.out_holds(as_written(ev("00:00:09'000"))));
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(run.out(), as_written(ev("23:59:50'000") + "EQP 23:59:58'000 MOTOR LAST OK\n" +
                                  ev("00:00:09'000")));
}

// Lines without a time, coming while a silence goes on, neither hide it nor
// tell it twice: one notice, one command, and its end at the line with a time.
TEST(WatchRun, LinesWithoutATimeHideNoSilence) {
  const std::string command = windows_program() ? "echo ran>> ran.txt" : "echo ran >> ran.txt";
  LiveRun run({"--watch", "--on-silence", command, "--log", "equipment.log", "0.5"});
  const fs::path log = run.work() / "equipment.log";
  write_file(log, ev("10:00:00'000"));
  run.start();
  // The watch is up once it has told of a first silence.
  EXPECT_TRUE(run.err_holds("silent since 10:00:00'000"));
  append_file(log, ev("10:00:01'000"));
  EXPECT_TRUE(run.err_holds("the silence is over"));
  // Notes every 100 ms, for three times the threshold.
  for (int note = 0; note < 15; ++note) {
    append_file(log, "a note without a time\n");
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(count_of(run.err(), "silent since 10:00:01'000"), 1u) << run.err();
  std::this_thread::sleep_for(milliseconds(800));
  append_file(log, ev("10:00:09'000"));
  EXPECT_TRUE(run.err_holds("the silence is over: +8.000s, 10:00:01'000 to 10:00:09'000"))
      << run.err();
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(count_of(run.err(), "silent since 10:00:01'000"), 1u) << run.err();
  EXPECT_EQ(count_of(read_file(run.work() / "ran.txt"), "ran"), 2u);
}

// A log removed and awaited for longer than the threshold: the silence goes
// on, and is told of with the log missing; the command runs.
TEST(WatchRun, TellsOfASilenceWhileTheLogIsMissing) {
  const std::string command = windows_program() ? "echo ran> ran.txt" : "echo ran > ran.txt";
  LiveRun run({"--watch", "--on-silence", command, "--log", "equipment.log", "0.8"});
  const fs::path log = run.work() / "equipment.log";
  write_file(log, ev("10:00:00'000") + ev("10:00:01'000"));
  run.start();
  EXPECT_TRUE(run.out_holds(as_written(ev("10:00:01'000"))));
  fs::remove(log);
  EXPECT_TRUE(run.err_holds("equipment.log: the log was removed"));
  EXPECT_TRUE(run.err_holds("silent since 10:00:01'000, +")) << run.err();
  EXPECT_TRUE(run.err_holds(" so far (the log is missing)")) << run.err();
  EXPECT_TRUE(comes_true([&] { return fs::exists(run.work() / "ran.txt"); })) << run.err();
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(count_of(run.err(), "silent since"), 1u) << run.err();
}

/// Whether the process `pid_file` names has ended (a zombie left to init
/// has).
bool process_ended(const fs::path& pid_file) {
  if (!fs::exists(pid_file)) return false;
  const std::string pid = read_file(pid_file);
  const std::string stat = "/proc/" + pid.substr(0, pid.find('\n')) + "/stat";
  if (!fs::exists(stat)) return true;
  const std::string fields = read_file(stat);
  const size_t state = fields.rfind(')');
  return state != std::string::npos && fields.compare(state + 1, 3, " Z ") == 0;
}

// The command of --on-silence reads and writes the null device, writes its
// errors to the watch's standard error, and holds no other descriptor of the
// watch's, whether or not it was opened to close on exec.
TEST(WatchRun, GivesTheSilenceCommandNothingButTheNullDeviceAndStandardError) {
  if (windows_program()) GTEST_SKIP() << "the descriptors are POSIX's: see the next test";
  LiveRun run({"--watch", "--on-silence", "echo $$ > command.pid; exec sleep 3", "--log",
               "equipment.log", "0.2"});
  run.start_through_shell("exec 7>inherited.txt; exec \"$@\"");
  write_file(run.work() / "equipment.log", ev("10:00:00'000"));
  run.start();
  const fs::path pid_file = run.work() / "command.pid";
  ASSERT_TRUE(comes_true(
      [&] { return fs::exists(pid_file) && read_file(pid_file).find('\n') != std::string::npos; }));
  const std::string pid = read_file(pid_file).substr(0, read_file(pid_file).find('\n'));
  const fs::path process = "/proc/" + pid;
  // Once the command is sleep, its descriptors are those it was given.
  ASSERT_TRUE(comes_true([&] {
    std::error_code no_process;
    return fs::read_symlink(process / "exe", no_process).filename() == "sleep";
  }));
  std::string held;
  for (const fs::directory_entry& fd : fs::directory_iterator(process / "fd"))
    held += fd.path().filename().string() + "=" + fs::read_symlink(fd.path()).string() + " ";
  EXPECT_EQ(held.find("0=/dev/null "), 0u) << held;
  EXPECT_NE(held.find("1=/dev/null "), std::string::npos) << held;
  EXPECT_NE(held.find("/stderr "), std::string::npos) << held;
  EXPECT_EQ(count_of(held, "="), 3u) << held;
  EXPECT_EQ(run.stop(), "exit status 130");
}

// The reader of the report sees its end when the watch ends, while a command
// of --on-silence still runs: the command holds no handle of the report's.
TEST(WatchRun, LeavesTheReportsReaderNothingToWaitForWhenItEnds) {
  const std::string hanging = windows_program() ? "ping -n 20 127.0.0.1 >NUL" : "sleep 20";
  LiveRun run({"--watch", "--on-silence", hanging, "--on-silence-timeout", "3", "--log",
               "equipment.log", "0.2"});
  const fs::path fifo = run.work() / "report.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  run.output_to(fifo);
  write_file(run.work() / "equipment.log", ev("10:00:00'000") + ev("10:00:01'000"));
  run.start();
  std::string report;
  char got[256];
  EXPECT_TRUE(comes_true([&] {
    const ssize_t size = read(reader, got, sizeof got);
    if (size > 0) report.append(got, static_cast<size_t>(size));
    return run.err().find("silent since") != std::string::npos;
  }));
  std::this_thread::sleep_for(milliseconds(300));
  run.signal(SIGINT);
  // Its end comes long before the command's: at once natively, and under
  // Wine, which keeps the process's descriptor 1 open until it ends, when the
  // watch ends the command at its timeout, three seconds after it began.
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    const ssize_t size = read(reader, got, sizeof got);
    if (size > 0) report.append(got, static_cast<size_t>(size));
    ended = size == 0;
    if (!ended) std::this_thread::sleep_for(milliseconds(20));
  }
  close(reader);
  EXPECT_TRUE(ended);
  EXPECT_EQ(report, as_written(ev("10:00:01'000")));
  // The watch then ends the command, at its timeout.
  EXPECT_EQ(run.end(), "exit status 130");
  EXPECT_NE(run.err().find("--on-silence command still running after 3 s: ended"),
            std::string::npos)
      << run.err();
}

// A command that hangs is ended at its timeout, with all it started, and
// the next silence's command runs.
TEST(WatchRun, EndsASilenceCommandThatRunsLongerThanItsTimeout) {
  const std::string hanging = windows_program()
                                  ? "echo ran>> ran.txt & ping -n 30 127.0.0.1 >NUL"
                                  : "echo ran >> ran.txt; sleep 30 & echo $! > child.pid; wait";
  LiveRun run({"--watch", "--on-silence", hanging, "--on-silence-timeout", "0.5", "--log",
               "equipment.log", "0.3"});
  const fs::path log = run.work() / "equipment.log";
  write_file(log, ev("10:00:00'000"));
  run.start();
  EXPECT_TRUE(
      run.err_holds("gap_report: --on-silence command still running after 0.5 s: ended, with all "
                    "it started"))
      << run.err();
  if (!windows_program()) {
    EXPECT_TRUE(comes_true([&] { return process_ended(run.work() / "child.pid"); }));
  }
  append_file(log, ev("10:00:01'000"));
  EXPECT_TRUE(run.err_holds("silent since 10:00:01'000"));
  EXPECT_TRUE(comes_true([&] { return count_of(read_file(run.work() / "ran.txt"), "ran") == 2; }))
      << run.err();
  EXPECT_EQ(count_of(run.err(), "not started again"), 0u) << run.err();
  // At the end of the watch the command still running is waited for until
  // its timeout, then ended.
  EXPECT_EQ(run.stop(), "exit status 130");
  EXPECT_EQ(count_of(run.err(), "ended, with all it started"), 2u) << run.err();
}

}  // namespace
