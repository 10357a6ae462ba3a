// Copyright 2026 The gap_report authors.
//
// --check as a monitoring engine runs it, with real processes and the test
// clock: the silence of a day that holds no time, the timeout, and the line
// read as the engines read it: its text free of what they take out, its
// performance data parsed by the plugins' grammar.
//
// Run against the Windows build under Wine too, with live_test.cc.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "fixtures.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;

/// How long a check may take, at the most.
constexpr std::chrono::milliseconds kBound(5000);

/// Where the test clock stands for the checks of 261221 as today.
constexpr const char* kMorning = "261221 09:05:00'000";

/// Checks run to their end in one scratch working folder.
class CheckRuns {
 public:
  CheckRuns() : work_(root_.path() / "work") {
    fs::create_directory(work_);
    write_file(root_.path() / "stdin", "");
  }

  const fs::path& work() const { return work_; }

  /// Runs the program with `args`, the clock at `now` (none where empty) and
  /// `input` on standard input, to its end.
  Outcome run(const std::vector<std::string>& args, const std::string& now = "",
              const fs::path& input = {}) const {
    ScopedEnvironment clock("GAP_REPORT_TEST_NOW", now);
    std::vector<std::string> command = program_command();
    command.insert(command.end(), args.begin(), args.end());
    const pid_t pid = start_program(command, work_, input.empty() ? root_.path() / "stdin" : input,
                                    root_.path() / "stdout", root_.path() / "stderr");
    Outcome outcome;
    outcome.status = wait_for_exit(pid, kBound);
    outcome.out = read_file(root_.path() / "stdout");
    outcome.err = read_file(root_.path() / "stderr");
    return outcome;
  }

 private:
  ScratchFolder root_;
  fs::path work_;
};

// Today's log that holds no time is silent from the last time known: its
// last stamp, else the day before's last stamp, else the start of the day.
TEST(LiveCheck, ADeadDayIsSilentFromTheLastTimeKnown) {
  const std::string no_time = "a note without a time\n\nEQP 10:05\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::string> today;       ///< 261221's log at its day's path
    std::optional<std::string> day_before;  ///< 261220's
    int status;
    std::string line;  ///< how the line starts
  };
  const Case cases[] = {
      {"an empty log",
       {"--check", "261221", "30"},
       "",
       std::nullopt,
       1,
       "SILENCE WARNING - silent since 00:00:00.000, +9h05m00."},
      {"a midnight stamp only",
       {"--check", "261221", "30"},
       ev("00:00:00'000"),
       std::nullopt,
       1,
       "SILENCE WARNING - silent since 00:00:00.000, +9h05m00."},
      {"lines without a time only",
       {"--check", "261221", "30"},
       no_time,
       std::nullopt,
       1,
       "SILENCE WARNING - silent since 00:00:00.000, +9h05m00."},
      {"the day before's last stamp",
       {"--check", "261221", "30"},
       no_time,
       ev("21:00:00'000") + ev("22:00:00'000") + no_time,
       1,
       "SILENCE WARNING - silent since 22:00:00.000 the day before, +11h05m00."},
      {"the day before, critical",
       {"--check", "--critical", "36000", "261221", "30"},
       "",
       ev("22:00:00'000"),
       2,
       "SILENCE CRITICAL - silent since 22:00:00.000 the day before, +11h05m00."},
      {"the start of the day, below the critical",
       {"--check", "--critical", "36000", "261221", "30"},
       "",
       std::nullopt,
       1,
       "SILENCE WARNING - silent since 00:00:00.000, +9h05m00."},
      {"a day before that holds no time",
       {"--check", "261221", "30"},
       "",
       no_time,
       1,
       "SILENCE WARNING - silent since 00:00:00.000, +9h05m00."},
      {"the day before's midnight stamp",
       {"--check", "261221", "30"},
       "",
       ev("00:00:00'000"),
       1,
       "SILENCE WARNING - silent since 00:00:00.000 the day before, +33h05m00."},
      {"a --log file of the day's name",
       {"--check", "--log", day_log_name("261221"), "30"},
       "",
       ev("22:00:00'000"),
       1,
       "SILENCE WARNING - silent since 22:00:00.000 the day before, +11h05m00."},
      {"until now, from an earlier day",
       {"--check", "--until-now", "--log", day_log_name("261220"), "30"},
       std::nullopt,
       "",
       1,
       "SILENCE WARNING - silent since 00:00:00.000, +33h05m00."},
      {"-w, the day before",
       {"--check", "-w", "36000", "261221"},
       "",
       ev("22:00:00'000"),
       1,
       "SILENCE WARNING - silent since 22:00:00.000 the day before, +11h05m00."},
      {"-w above it",
       {"--check", "-w", "50000", "261221"},
       "",
       ev("22:00:00'000"),
       0,
       "SILENCE OK - no silence above 50000s (0 lines) | longest=0s;50000;;0 ongoing=39900."},
      {"a day that is not today",
       {"--check", "261220", "30"},
       std::nullopt,
       "",
       0,
       "SILENCE OK - no silence above 30s (0 lines) | longest=0s;30;;0 ongoing=0s;30;;0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckRuns runs;
    if (c.today) write_file(day_log_path(runs.work(), "261221"), *c.today);
    if (c.day_before) write_file(day_log_path(runs.work(), "261220"), *c.day_before);
    const Outcome outcome = runs.run(c.args, kMorning);
    EXPECT_EQ(describe_end(outcome.status), "exit status " + std::to_string(c.status));
    EXPECT_EQ(outcome.out.rfind(c.line, 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.err, "");
  }
}

// -t: a log that does not end in time (here a pipe that stays open) is
// answered UNKNOWN once the time has passed.
TEST(LiveCheck, AnswersUnknownOnceItsTimeoutHasPassed) {
  CheckRuns runs;
  const fs::path fifo = runs.work() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Open for both: the pipe ends only when the test closes it.
  const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string lines = ev("10:00:00'000") + ev("10:05:00'000");
  ASSERT_EQ(write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  const Outcome outcome = runs.run({"--check", "-t", "0.5", "--log", "-", "30"}, "", fifo);
  close(writer);
  EXPECT_EQ(describe_end(outcome.status), "exit status 3");
  EXPECT_EQ(outcome.out,
            as_written("SILENCE UNKNOWN - standard input: no answer within the timeout of 0.5s\n"));
  // Once the pipe ends, the same check answers.
  write_file(runs.work() / "ended.log", lines);
  const Outcome ended = runs.run({"--check", "--timeout", "30", "--log", "ended.log", "30"});
  EXPECT_EQ(describe_end(ended.status), "exit status 1");
  EXPECT_EQ(ended.out.rfind("SILENCE WARNING - longest silence +5m00.000s", 0), 0u) << ended.out;
}

/// Lines of the check in every state, the ongoing silence and the day before
/// among them, with ranges and thresholds of every form, and planned periods.
std::vector<Outcome> lines_of_every_kind() {
  CheckRuns runs;
  write_file(day_log_path(runs.work(), "261220"), ev("22:00:00'000"));
  write_file(day_log_path(runs.work(), "261221"), "");
  write_file(runs.work() / "log.log",
             ev("08:00:00'000") + ev("08:00:10'000") + ev("08:00:50'000") + ev("08:40:00'250"));
  write_file(runs.work() / "EQP_LOG000101.log", ev("08:00:00'000"));
  write_file(runs.work() / "planned.txt",
             "daily 09:00-10:00 morning|break\ndaily 08:01-08:30 tea\n");
  const std::vector<std::vector<std::string>> command_lines = {
      {"--check", "--log", "log.log", "3600"},
      {"--check", "--log", "log.log", "30"},
      {"--check", "-c", "60", "--log", "log.log", "30"},
      {"--check", "-w", "@10:30", "--log", "log.log"},
      {"--check", "-w", "~:30", "-c", "~:1e9", "--log", "log.log"},
      {"--check", "-w", "10:", "-c", "0.001:", "--log", "log.log"},
      {"--check", "-w", "-5:30", "--log", "log.log"},
      {"--check", "--log", "log.log", "3.4e38"},
      {"--check", "--log", "log.log", "0.001"},
      {"--check", "261221", "30"},
      {"--check", "--until-now", "--log", "EQP_LOG000101.log", "30"},
      {"--check", "a|b", "30"},
      {"--check", "--planned", "planned.txt", "261221", "30"},
      {"--check", "--planned", "planned.txt", "-w", "~:30", "--log", "log.log"},
  };
  std::vector<Outcome> outcomes;
  for (const std::vector<std::string>& args : command_lines)
    outcomes.push_back(runs.run(args, kMorning));
  return outcomes;
}

// The text before the performance data holds none of the bytes a monitoring
// engine takes out of a plugin's output (Nagios's illegal_macro_output_chars),
// and no '|', which would start the performance data early.
TEST(LiveCheck, TextHoldsNothingAMonitoringEngineTakesOut) {
  for (const Outcome& outcome : lines_of_every_kind()) {
    SCOPED_TRACE(outcome.out);
    ASSERT_EQ(outcome.out.substr(0, 8), "SILENCE ");
    const size_t bar = outcome.out.find('|');
    const std::string text = outcome.out.substr(0, bar);
    EXPECT_EQ(text.find_first_of("`~$&|'\"<>"), std::string::npos);
    if (bar != std::string::npos) {
      EXPECT_EQ(outcome.out.find('|', bar + 1), std::string::npos);
    }
    EXPECT_EQ(count_of(outcome.out, "\n"), 1u);
  }
}

/// A number of the performance data: plain decimal, never 1e+09 or inf.
const char kNumber[] = "-?[0-9]+(\\.[0-9]+)?";

/// Whether `text` is one label and value of the performance data, by the
/// plugins' grammar 'label'=value[UOM];[warn];[crit];[min];[max]: the label
/// quoted (a quote in it doubled) or bare, the value and its unit (none, s,
/// us, ms, %, B, KB, MB, TB, c), warn and crit ranges ([@][start:][end], start
/// a number or ~), min and max numbers; each after the value may be empty,
/// trailing semicolons left off.
bool is_performance_datum(const std::string& text) {
  const std::string number = kNumber;
  const std::string range = "(@?(" + number + "|(" + number + "|~):(" + number + ")?))";
  const std::regex datum("('([^']|'')+'|[^'= ]+)=" + number + "(s|us|ms|%|B|KB|MB|TB|c)?(;" +
                         range + "?(;" + range + "?(;(" + number + ")?(;(" + number + ")?)?)?)?)?");
  return std::regex_match(text, datum);
}

/// The labels and values after the '|', parted at the blanks outside a
/// quoted label.
std::vector<std::string> performance_data(const std::string& line) {
  std::vector<std::string> data;
  const size_t bar = line.find('|');
  if (bar == std::string::npos) return data;
  std::string datum;
  bool quoted = false;
  for (size_t i = bar + 1; i < line.size() && line[i] != '\n' && line[i] != '\r'; ++i) {
    const char c = line[i];
    if (c == '\'') quoted = !quoted;
    if (c == ' ' && !quoted) {
      if (!datum.empty()) data.push_back(datum);
      datum.clear();
    } else {
      datum += c;
    }
  }
  if (!datum.empty()) data.push_back(datum);
  return data;
}

TEST(PerformanceDatumGrammar, TellsWellFormedDataFromOthers) {
  for (const char* good : {"longest=40.000s;30;60;0", "'a b'=1", "'it''s'=1c;;;0;10", "x=1;@10:30",
                           "x=1;~:30;10:", "x=-1.5ms;;;", "x=1;-5:30"}) {
    EXPECT_TRUE(is_performance_datum(good)) << good;
  }
  for (const char* bad : {"longest=1e+09s;30", "x=inf", "x=1;30;1e9", "x=1s;;;0;0;0", "=1", "x=1;@",
                          "x=1;1:2:3", "x=", "x=1h", "'a=1"}) {
    EXPECT_FALSE(is_performance_datum(bad)) << bad;
  }
}

// Each check's performance data parse by the guidelines' grammar: the four
// figures, their numbers plain decimals.
TEST(LiveCheck, PerformanceDataFollowTheGuidelinesGrammar) {
  for (const Outcome& outcome : lines_of_every_kind()) {
    SCOPED_TRACE(outcome.out);
    if (outcome.out.rfind("SILENCE UNKNOWN", 0) == 0) continue;
    const std::vector<std::string> data = performance_data(outcome.out);
    ASSERT_EQ(data.size(), 4u);
    const char* labels[] = {"longest=", "ongoing=", "silences=", "lines="};
    for (size_t i = 0; i < data.size(); ++i) {
      EXPECT_EQ(data[i].rfind(labels[i], 0), 0u) << data[i];
      EXPECT_TRUE(is_performance_datum(data[i])) << data[i];
    }
  }
}

// --help and --version after --check answer as plugins do, with status 3;
// alone they keep 0.
TEST(LiveCheck, HelpAndVersionAfterCheckAnswerUnknown) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* starts;
  } cases[] = {
      {{"--check", "-V"}, 3, "gap_report "},
      {{"--check", "--version"}, 3, "gap_report "},
      {{"-V"}, 0, "gap_report "},
      {{"--check", "-h"}, 3, "usage: gap_report"},
      {{"--help"}, 0, "usage: gap_report"},
  };
  CheckRuns runs;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome outcome = runs.run(c.args);
    EXPECT_EQ(describe_end(outcome.status), "exit status " + std::to_string(c.status));
    EXPECT_EQ(outcome.out.rfind(c.starts, 0), 0u) << outcome.out;
  }
}

}  // namespace
