// Copyright 2026 The gap_report authors.
//
// --metrics FILE, with the program run as a separate process: the file each
// run writes, read by Prometheus' own checker (promtool), and a watch's file
// scraped through Debian's prometheus-node-exporter as a plant's Prometheus
// would, on a loopback port. Run against the Windows build under Wine too
// (GAP_REPORT_PROGRAM, GAP_REPORT_CRLF, as the end-to-end tables).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "program_runner.h"
#include "promtool_check.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

/// The labels of the day `day_code`'s series.
std::string day_labels(const std::string& day_code) {
  return "{log=\"./" + day_log_name(day_code) + "\",day=\"" + day_code + "\"";
}

/// A day of 17 lines, 4 silences above 30 s (39.9, 392.455, 44.26 and
/// 2083.496 s; a START line after 129 s is none), the last line at
/// 06:45:00'500 (1797835500.5 in UTC).
const std::string kSampleLog =
    "EQP 06:00:00'000 SYSTEM START BOOT seq=1\n"
    "EQP 06:00:00'250 MOTOR INIT OK seq=2\n"
    "EQP 06:00:01'000 SENSOR READ OK seq=3\n"
    "EQP 06:00:40'900 SENSOR READ LATE seq=4\n"
    "EQP 06:00:41'000 MOTOR RUN OK seq=5\n"
    "EQP 06:07:13'455 MOTOR STALL ERR seq=6\n"
    "EQP 06:07:14'001 ALARM RAISE HIGH seq=7\n"
    "EQP 06:07:20'000 MOTOR STOP OK seq=8\n"
    "EQP 06:07:21'000 MOTOR START RETRY seq=9\n"
    "EQP 06:09:30'000 SYSTEM START RESUME seq=10\n"
    "EQP 06:09:31'000 MOTOR RUN OK seq=11\n"
    "EQP 06:09:31'480 VALVE OPEN OK seq=12\n"
    "EQP 06:10:15'740 VALVE CLOSE OK seq=13\n"
    "EQP 06:10:16'004 SENSOR READ OK seq=14\n"
    "EQP 06:10:16'504 MOTOR RUN OK seq=15\n"
    "EQP 06:45:00'000 OPERATOR LOGIN SHIFT2 seq=16\n"
    "EQP 06:45:00'500 MOTOR RUN OK seq=17\n";

/// A log of `units` units, unit i speaking i + 1 times.
std::string many_units_log(int units) {
  std::string log;
  int second = 0;
  for (int unit = 0; unit < units; ++unit) {
    for (int line = 0; line <= unit; ++line)
      log += unit_ev(clock_time(36000 + second++), "U" + std::to_string(unit));
  }
  return log;
}

struct MetricsCase {
  const char* name;
  std::vector<std::string> args;
  /// The logs in the working folder: each path and what it holds.
  std::vector<std::pair<std::string, std::string>> logs;
  int status = 0;
  /// What standard error must hold; "" for nothing at all.
  std::string err = "";
  /// The file's name, in the working folder; none written where empty.
  std::string file = "gap_report.prom";
  /// What the file must hold, each a part of it.
  std::vector<std::string> parts = {};
  /// How many lines must start with each prefix.
  std::vector<std::pair<std::string, size_t>> counts = {};
  bool posix_only = false;
};

void PrintTo(const MetricsCase& c, std::ostream* os) {
  *os << c.name;
}

/// What the run says of the day 261222, whose log is not there.
const std::string kNoDay261222 =
    "gap_report: ./Log/Log[261222]/EQP_LOG261222.log: " + cannot_open_because("no such file");

std::vector<MetricsCase> cases() {
  const std::string day = day_labels("261221");
  const std::string odd_name = "logs/a \"quoted\" back\\slash\nline.log";
  return {
      {"TheSampleDay",
       {"--metrics", "gap_report.prom", "261221", "30"},
       {{day_log_name("261221"), kSampleLog}},
       0,
       "",
       "gap_report.prom",
       {"gap_report_up" + day + "} 1\n", "gap_report_threshold_seconds" + day + "} 30\n",
        "gap_report_lines_total" + day + "} 17\n", "gap_report_silences_total" + day + "} 4\n",
        "gap_report_silent_seconds_total" + day + "} 2560.111\n",
        "gap_report_longest_silence_seconds" + day + "} 2083.496\n",
        "gap_report_last_line_timestamp_seconds" + day + "} 1797835500.5\n",
        "# TYPE gap_report_lines_total counter\n", "# TYPE gap_report_up gauge\n"},
       {{"gap_report_", 7}, {"gap_report_silence_ongoing_seconds", 0}}},
      {"ALogThatCannotBeOpened",
       {"--metrics", "gap_report.prom", "261222", "30"},
       {},
       1,
       kNoDay261222,
       "gap_report.prom",
       {"gap_report_up" + day_labels("261222") + ",reason=\"cannot_open\"} 0\n"},
       {{"gap_report_lines_total", 0}}},
      {"SeveralDaysASetEach",
       {"--metrics", "gap_report.prom", "--from", "261221", "--to", "261223", "30"},
       {{day_log_name("261221"), kSampleLog}, {day_log_name("261223"), ev("10:00:00'000")}},
       1,
       kNoDay261222,
       "gap_report.prom",
       {"gap_report_lines_total" + day + "} 17\n" + "gap_report_lines_total" +
        day_labels("261223") + "} 1\n"},
       {{"gap_report_up{", 3}, {"gap_report_lines_total{", 2}}},
      {"PerUnitCappedAtFiftyAndTheOthers",
       {"--metrics", "gap_report.prom", "--per-unit", "--summary", "261221", "1"},
       {{day_log_name("261221"), many_units_log(60)}},
       0,
       "",
       "gap_report.prom",
       {"gap_report_lines_total" + day + ",unit=\"U59\"} 60\n",
        // U0 to U9 together: 1 + 2 + ... + 10 lines.
        "gap_report_lines_total" + day + ",unit=\"(other)\"} 55\n"},
       {{"gap_report_lines_total{", 51}, {"gap_report_silences_total{", 51}}},
      {"LabelsEscapedAsTheFormatSays",
       {"--metrics", "gap_report.prom", "--log", odd_name, "30"},
       {{odd_name, ev("10:00:00'000")}},
       0,
       "",
       "gap_report.prom",
       {"gap_report_lines_total{log=\"logs/a \\\"quoted\\\" back\\\\slash\\nline.log\",day=\"\"} "
        "1\n"},
       {},
       true},
      {"AFolderThatIsNotThere",
       {"--metrics", "none/gap_report.prom", "261221", "30"},
       {{day_log_name("261221"), kSampleLog}},
       1,
       "Can not write the metrics !!\n",
       ""},
      {"NotIntoALogBeingRead",
       {"--metrics", day_log_name("261221"), "261221", "30"},
       {{day_log_name("261221"), kSampleLog}},
       2,
       "gap_report: option --metrics names the log being read; the metrics would replace it (see "
       "gap_report --help)\n",
       ""},
      {"NotOnStandardOutput",
       {"--metrics", "-", "261221", "30"},
       {{day_log_name("261221"), kSampleLog}},
       2,
       "gap_report: option --metrics needs a FILE to write the metrics into; standard output "
       "holds the report (see gap_report --help)\n",
       ""},
      {"NotTwice",
       {"--metrics", "a.prom", "--metrics", "b.prom", "261221", "30"},
       {{day_log_name("261221"), kSampleLog}},
       2,
       "gap_report: option --metrics is given twice; one file is written (see gap_report "
       "--help)\n",
       ""},
      {"NotOverThePage",
       {"--metrics", "day.html", "--html", "day.html", "261221", "30"},
       {{day_log_name("261221"), kSampleLog}, {"day.html", "the page before\n"}},
       2,
       "gap_report: options --html and --metrics name the same file; each would replace the "
       "other (see gap_report --help)\n",
       ""},
  };
}

/// The names in `folder`, and in its folders.
std::set<std::string> names_below(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).u8string());
  return names;
}

/// Runs the program in `work` with `args`, the PC's clock on UTC; its status,
/// standard output and error.
Outcome run_program(const fs::path& root, const fs::path& work,
                    const std::vector<std::string>& args) {
  std::vector<std::string> command = program_command();
  command.insert(command.end(), args.begin(), args.end());
  write_file(root / "stdin", "");
  ScopedEnvironment utc("TZ", "UTC0");
  const pid_t pid = start_program(command, work, root / "stdin", root / "stdout", root / "stderr");
  Outcome run;
  run.status = wait_for_exit(pid, kRunLimit);
  run.out = read_file(root / "stdout");
  run.err = read_file(root / "stderr");
  return run;
}

class MetricsRun : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsRun, WritesTheFileThatPromtoolTakesAndTheReportAsWithout) {
  const MetricsCase& c = GetParam();
  if (c.posix_only && windows_program())
    GTEST_SKIP() << "POSIX build only: a Windows file name holds no '\"', '\\' or line feed";
  if (!c.file.empty() && !promtool_installed()) GTEST_SKIP() << kPromtoolMissing;
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  for (const auto& [path, bytes] : c.logs)
    write_file(work / fs::u8path(path), bytes);
  const std::set<std::string> names_before = names_below(work);
  const Outcome run = run_program(root.path(), work, c.args);
  EXPECT_EQ(describe_end(run.status), "exit status " + std::to_string(c.status));
  EXPECT_PRED_FORMAT2(same_bytes, as_written(c.err), run.err);
  for (const auto& [path, bytes] : c.logs)
    EXPECT_PRED_FORMAT2(same_bytes, bytes, read_file(work / fs::u8path(path))) << path;
  // Nothing is left behind but the file: no part of it beside its name.
  std::set<std::string> names_after = names_before;
  if (!c.file.empty()) names_after.insert(c.file);
  EXPECT_EQ(names_below(work), names_after);
  if (c.file.empty()) return;

  const fs::path file = work / c.file;
  const std::string metrics = read_file(file);
  EXPECT_PROMTOOL_TAKES(file.string());
  EXPECT_EQ(metrics.find('\r'), std::string::npos) << "LF line ends on every platform";
  for (const std::string& part : c.parts)
    EXPECT_NE(metrics.find(part), std::string::npos) << part << "\nin\n" << metrics;
  for (const auto& [prefix, count] : c.counts) {
    size_t found = 0;
    std::istringstream lines(metrics);
    for (std::string line; std::getline(lines, line);)
      found += line.rfind(prefix, 0) == 0;
    EXPECT_EQ(found, count) << prefix << "\nin\n" << metrics;
  }
  // The same run without --metrics writes the same report, the same messages.
  std::vector<std::string> without = c.args;
  without.erase(without.begin(), without.begin() + 2);
  const Outcome plain = run_program(root.path(), work, without);
  EXPECT_EQ(plain.status, run.status);
  EXPECT_PRED_FORMAT2(same_bytes, plain.out, run.out);
  EXPECT_PRED_FORMAT2(same_bytes, plain.err, run.err);
  // A second run replaces the file whole.
  write_file(file, "the file before\n");
  run_program(root.path(), work, c.args);
  EXPECT_EQ(read_file(file), metrics);
}

INSTANTIATE_TEST_SUITE_P(Table, MetricsRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<MetricsCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(MetricsRefusal, NotWithCheckNorWhereStandardOutputIsTheFile) {
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  write_file(work / day_log_name("261221"), kSampleLog);
  const Outcome check =
      run_program(root.path(), work, {"--check", "--metrics", "m.prom", "261221", "30"});
  EXPECT_EQ(describe_end(check.status), "exit status 3");
  EXPECT_NE(check.err.find("option --metrics cannot be used with --check"), std::string::npos)
      << check.err;
  // Standard output on the file --metrics names.
  std::vector<std::string> command = program_command();
  for (const char* arg : {"--metrics", "m.prom", "261221", "30"})
    command.push_back(arg);
  write_file(work / "m.prom", "the file before\n");
  const pid_t pid =
      start_program(command, work, root.path() / "stdin", work / "m.prom", root.path() / "err");
  EXPECT_EQ(describe_end(wait_for_exit(pid, kRunLimit)), "exit status 2");
  EXPECT_NE(read_file(root.path() / "err").find("option --metrics names standard output"),
            std::string::npos);
}

/// A port on 127.0.0.1 that nothing listens on just now.
int free_loopback_port() {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(socket_fd);
    throw_errno("bind 127.0.0.1:0");
  }
  close(socket_fd);
  return ntohs(address.sin_port);
}

/// GET http://127.0.0.1:port/metrics, answered within a second or two; the
/// body of a 200 answer, else nothing.
std::optional<std::string> scrape(int port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  timeval limit{2, 0};
  setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(socket_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  std::string answer;
  if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (send(socket_fd, request.data(), request.size(), 0) ==
        static_cast<ssize_t>(request.size())) {
      char buffer[8192];
      for (ssize_t got; (got = recv(socket_fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    }
  }
  close(socket_fd);
  const size_t body = answer.find("\r\n\r\n");
  if (answer.rfind("HTTP/1.0 200", 0) != 0 && answer.rfind("HTTP/1.1 200", 0) != 0) return {};
  if (body == std::string::npos) return {};
  return answer.substr(body + 4);
}

/// The value of the metric `name` in a scrape, if it is there: the watch's
/// one log gives each metric one series (whose labels the exporter sorts).
std::optional<double> value_of(const std::string& scraped, const std::string& name) {
  std::istringstream lines(scraped);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name, 0) == 0 && (line[name.size()] == '{' || line[name.size()] == ' '))
      return std::strtod(line.c_str() + line.rfind(' '), nullptr);
  }
  return {};
}

/// The lines of gap_report's own series in a scrape.
std::string own_series(const std::string& scraped) {
  std::istringstream lines(scraped);
  std::string own;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("gap_report_", 0) == 0 || line.rfind("node_textfile_scrape_error", 0) == 0)
      own += "    " + line + "\n";
  }
  return own;
}

/// A process started in `folder`, ended with SIGTERM (then SIGKILL) when the
/// test ends.
class Process {
 public:
  Process(const std::vector<std::string>& command, const fs::path& folder)
      : pid_(start_program(command, folder, "/dev/null", folder / "out", folder / "err")) {}
  ~Process() { stop(SIGTERM); }
  std::string stop(int signal_number) {
    if (pid_ < 0) return "stopped before";
    kill(pid_, signal_number);
    const std::string end = describe_end(wait_for_exit(pid_, milliseconds(5000)));
    pid_ = -1;
    return end;
  }

 private:
  pid_t pid_;
};

// The watch's file, scraped through node_exporter's textfile collector: the
// series come through, the silence going on grows, and falls to 0 when a
// line comes.
TEST(MetricsScrape, TheSilenceGoingOnGrowsOnTheExportersPageAndEndsAtZero) {
  if (std::system("command -v prometheus-node-exporter >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "prometheus-node-exporter is not installed (tools/install-deps metrics)";
  ScratchFolder root;
  const fs::path work = root.path() / "work";
  const fs::path textfiles = work / "textfiles";
  fs::create_directories(textfiles);
  const fs::path log = work / day_log_name("261221");
  write_file(log, ev("10:00:00'000"));
  const int port = free_loopback_port();
  Process exporter(
      {"prometheus-node-exporter", "--web.listen-address=127.0.0.1:" + std::to_string(port),
       "--collector.disable-defaults", "--collector.textfile",
       "--collector.textfile.directory=" + textfiles.string()},
      root.path());
  std::vector<std::string> command = program_command();
  for (const char* arg : {"--watch", "--metrics", "textfiles/gap_report.prom", "261221", "1"})
    command.push_back(arg);
  std::optional<Process> watch;
  {
    ScopedEnvironment now("GAP_REPORT_TEST_NOW", "261221 10:00:00'000");
    ScopedEnvironment utc("TZ", "UTC0");
    watch.emplace(command, work);
  }
  std::string scraped;
  // Waits until a scrape satisfies `done`, for `limit` at most.
  const auto scrape_until = [&](milliseconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::optional<std::string> got = scrape(port)) {
        scraped = *got;
        if (done()) return true;
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
    return false;
  };
  const auto ongoing = [&] { return value_of(scraped, "gap_report_silence_ongoing_seconds"); };

  ASSERT_TRUE(scrape_until(milliseconds(20000),
                           [&] { return value_of(scraped, "gap_report_lines_total") == 1.0; }))
      << "the series never came through:\n"
      << scraped;
  EXPECT_EQ(value_of(scraped, "node_textfile_scrape_error"), 0.0);
  EXPECT_EQ(value_of(scraped, "gap_report_up"), 1.0);
  EXPECT_EQ(value_of(scraped, "gap_report_threshold_seconds"), 1.0);
  EXPECT_EQ(value_of(scraped, "gap_report_last_line_timestamp_seconds"), 1797847200.0);
  std::cout << "  the first scrape:\n" << own_series(scraped);

  ASSERT_TRUE(scrape_until(milliseconds(10000), [&] { return ongoing().value_or(0) > 0; }))
      << own_series(scraped);
  const double first = *ongoing();
  ASSERT_TRUE(scrape_until(milliseconds(15000), [&] { return ongoing().value_or(0) > first; }))
      << own_series(scraped);
  std::cout << "  the silence going on, " << first << " s, then:\n" << own_series(scraped);

  std::ofstream(log, std::ios::app) << ev("10:00:09'000");
  ASSERT_TRUE(scrape_until(milliseconds(10000), [&] {
    return ongoing() == 0.0 && value_of(scraped, "gap_report_lines_total") == 2.0;
  })) << own_series(scraped);
  EXPECT_EQ(value_of(scraped, "gap_report_silences_total"), 1.0);
  EXPECT_EQ(value_of(scraped, "gap_report_longest_silence_seconds"), 9.0);
  std::cout << "  after the line that ended it:\n" << own_series(scraped);
  // Wine turns SIGINT into the console's Ctrl-C, but SIGTERM ends it outright.
  watch->stop(SIGTERM);
}

}  // namespace
