// Copyright 2026 The gap_report authors.
//
// The runs agree: the same days' logs, read by each mode of the program as a
// real process, give the same silences.
//
//   - Several days in one run (--from/--to) are the reference; its records
//     tell each silence's day, its start and end and its length.
//   - Each day in a run of its own reports the same silences of that day but
//     the one across midnight, which only a run of several days can see.
//   - --watch, its test clock crossing midnight, reports the same lines with
//     the same lengths as the run of several days.
//   - --summary's rows count the silences of the reference, their time
//     within the day and the longest; --check's figures are those of the day's
//     own run (its longest that of the run at threshold 0).
//
// Each row is a few days of log from 261221 on, written by hand around what
// happens at midnight (lines without a time and blank lines at a day's start
// and end, a START first after midnight, an empty day, a missing day), or made
// from a seed.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

/// How long anything the program must do may take, at the most.
constexpr milliseconds kBound(5000);
/// Longer than the watch's wait between two looks at its log.
constexpr milliseconds kSettle(600);

constexpr char kThreshold[] = "30";
const std::string kNote = "-- operator note --\n";

/// The days of a row, from 261221 on.
const std::vector<std::string> kDays = {"261221", "261222", "261223"};

/// One row: each day's log, in turn from 261221; a missing log is empty
/// here and `missing` names it.
struct Case {
  const char* name;
  std::vector<std::string> days;
  std::optional<size_t> missing;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

/// A line of the reference's records: a reported silence.
struct Silence {
  std::string day;
  int32_t start_ms;
  int32_t end_ms;
  int64_t gap_ms;
  uint64_t line_number;

  /// Whether it began in a day before its line's: across midnight.
  bool across_midnight() const { return gap_ms != int64_t{end_ms} - start_ms; }
  bool operator==(const Silence& other) const {
    return day == other.day && start_ms == other.start_ms && end_ms == other.end_ms &&
           gap_ms == other.gap_ms && line_number == other.line_number;
  }
};

std::ostream& operator<<(std::ostream& out, const Silence& silence) {
  return out << silence.day << " line " << silence.line_number << " " << silence.start_ms << "->"
             << silence.end_ms << " (" << silence.gap_ms << " ms)";
}

int32_t stamp_ms(const std::string& text) {
  // hh:mm:ss'mmm
  return ((std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2))) * 60 +
          std::stoi(text.substr(6, 2))) *
             1000 +
         std::stoi(text.substr(9, 3));
}

std::vector<std::string> csv_fields(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream in(row);
  std::string field;
  while (std::getline(in, field, ','))
    fields.push_back(field);
  return fields;
}

/// The rows of a CSV output after its header, without their CR LF.
std::vector<std::string> csv_rows(const std::string& csv) {
  std::vector<std::string> rows;
  std::stringstream in(csv);
  std::string row;
  std::getline(in, row);  // the byte order mark and the header
  while (std::getline(in, row)) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

/// The silences of --format csv: day,date,start,end,gap_ms,line_number,line.
std::vector<Silence> silences_of(const std::string& csv) {
  std::vector<Silence> silences;
  for (const std::string& row : csv_rows(csv)) {
    const std::vector<std::string> f = csv_fields(row);
    if (f.size() < 7) {
      ADD_FAILURE() << "not a silence's record: " << row;
      continue;
    }
    silences.push_back({f[0], stamp_ms(f[2]), stamp_ms(f[3]), std::stoll(f[4]), std::stoull(f[5])});
  }
  return silences;
}

/// The lines of `text`, each with its line feed.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

/// The case's days written in a scratch folder, and the program run there.
class Days {
 public:
  explicit Days(const Case& c) : c_(c), work_(root_.path() / "work") {
    fs::create_directory(work_);
    write_file(root_.path() / "stdin", "");
    for (size_t i = 0; i < c.days.size(); ++i) {
      if (c.missing != i) write_file(day_log_path(work_, kDays[i]), c.days[i]);
    }
  }

  const std::string& last_day() const { return kDays[c_.days.size() - 1]; }
  bool present(size_t day) const { return c_.missing != day; }

  /// Runs the program with `args` to its end.
  Outcome run(std::vector<std::string> args) const {
    std::vector<std::string> command = program_command();
    command.insert(command.end(), args.begin(), args.end());
    Outcome outcome;
    const pid_t pid = start_program(command, work_, root_.path() / "stdin", root_.path() / "stdout",
                                    root_.path() / "stderr");
    outcome.status = wait_for_exit(pid, kBound);
    outcome.out = read_file(root_.path() / "stdout");
    outcome.err = read_file(root_.path() / "stderr");
    return outcome;
  }

  /// The run of every day, --from the first --to the last, with `options`.
  Outcome run_all_days(std::vector<std::string> options) const {
    options.insert(options.end(), {"--from", kDays[0], "--to", last_day(), kThreshold});
    return run(options);
  }

  /// --watch --gap, started with the PC's clock a second before the midnight
  /// after `day`: what it wrote once it follows the last day and its report
  /// is `expected`, or at the bound. A watch that starts on a missing log
  /// `waits` for the clock to pass midnight, when it takes the next day's.
  std::string watch_from(const std::string& day, bool waits, const std::string& expected) const {
    std::vector<std::string> command = program_command();
    command.insert(command.end(), {"--watch", "--gap", kThreshold});
    const std::string now = "GAP_REPORT_TEST_NOW=" + day + " 23:59:59'000";
    putenv(const_cast<char*>(now.c_str()));
    const pid_t pid = start_program(command, work_, root_.path() / "stdin",
                                    root_.path() / "watch.out", root_.path() / "watch.err");
    unsetenv("GAP_REPORT_TEST_NOW");
    const std::string following =
        "following ./Log/Log[" + last_day() + "]/EQP_LOG" + last_day() + ".log";
    if (waits) std::this_thread::sleep_for(milliseconds(1000) + kSettle);
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    std::string out;
    while (std::chrono::steady_clock::now() < deadline) {
      out = read_file(root_.path() / "watch.out");
      const bool on_last =
          waits || read_file(root_.path() / "watch.err").find(following) != std::string::npos;
      if (on_last && out == as_written(expected)) break;
      std::this_thread::sleep_for(milliseconds(20));
    }
    // Whatever it would write after the last day was read comes by now.
    std::this_thread::sleep_for(kSettle);
    out = read_file(root_.path() / "watch.out");
    kill(pid, SIGINT);
    EXPECT_EQ(describe_end(wait_for_exit(pid, kBound)), "exit status 130");
    return out;
  }

  /// The lines of the log of day `i`.
  size_t lines(size_t i) const { return lines_of(c_.days[i]).size(); }

 private:
  const Case& c_;
  ScratchFolder root_;
  fs::path work_;
};

/// Days of lines made from `seed`: times that climb by up to a minute, from
/// shortly before the first midnight, with notes, blank lines and START events
/// among them, and a day now and then with no line that holds a time.
Case seeded_case(const char* name, unsigned seed) {
  std::mt19937 random(seed);
  Case c{name, {}, std::nullopt};
  for (size_t day = 0; day < kDays.size(); ++day) {
    int seconds = day == 0 ? 23 * 3600 + 57 * 60 : static_cast<int>(random() % 90);
    std::string log;
    const int count = static_cast<int>(random() % 9);
    for (int line = 0; line < count && seconds < 24 * 3600; ++line) {
      switch (random() % 8) {
        case 0:
          log += "\n";
          break;
        case 1:
          log += kNote;
          break;
        case 2:
          log += ev(clock_time(seconds), "START");
          break;
        default:
          log += ev(clock_time(seconds));
      }
      seconds += static_cast<int>(random() % 61);
    }
    c.days.push_back(log);
  }
  return c;
}

std::vector<Case> cases() {
  std::vector<Case> table = {
      {"NoteFirstAfterMidnight", {ev("23:59:00'000"), kNote + ev("00:01:00'000")}, {}},
      {"BlankLinesFirstAfterMidnight",
       {ev("23:59:00'000"), "\n\n" + ev("00:00:40'000") + ev("00:02:00'000")},
       {}},
      {"NotesAndBlankLinesAtADaysEnd",
       {ev("23:58:00'000") + kNote + "\n", ev("00:00:10'000") + "\n" + kNote},
       {}},
      {"NoteOnlyJustAfterMidnight",
       {ev("23:59:50'000"), kNote + ev("00:00:10'000") + ev("00:00:50'000")},
       {}},
      {"StartFirstAfterMidnight",
       {ev("23:59:00'000"), ev("00:05:00'000", "START") + ev("00:05:10'000") + ev("00:06:00'000")},
       {}},
      {"NoteThenStartAfterMidnight",
       {ev("23:59:00'000"), kNote + ev("00:05:00'000", "START") + ev("00:05:40'000")},
       {}},
      {"EmptyDayBetween", {ev("23:59:00'000"), "", kNote + ev("00:00:10'000")}, {}},
      {"DayOfNotesBetween", {ev("23:59:00'000"), kNote + "\n", ev("00:00:10'000")}, {}},
      {"MissingDayBetween",
       {ev("23:59:00'000"), "", kNote + ev("00:00:10'000") + ev("00:01:00'000")},
       1},
      {"MidnightStampFirst",
       {ev("23:59:00'000"), ev("00:00:00'000") + ev("00:00:50'000") + ev("00:02:00'000")},
       {}},
      {"NoTimeInTheFirstDay",
       {kNote + std::string("\n"), ev("00:00:10'000") + ev("00:01:00'000")},
       {}},
  };
  const char* const seeded[] = {"Seed1", "Seed2", "Seed3", "Seed4", "Seed5",
                                "Seed6", "Seed7", "Seed8", "Seed9", "Seed10"};
  for (unsigned seed = 1; seed <= 10; ++seed)
    table.push_back(seeded_case(seeded[seed - 1], seed));
  return table;
}

class RunsAgree : public ::testing::TestWithParam<Case> {};

TEST_P(RunsAgree, OnTheSilences) {
  const Case& c = GetParam();
  if (windows_program())
    GTEST_SKIP() << "compares the lines of --gap as the native build ends them";
  const Days days(c);

  const Outcome all = days.run_all_days({"--format", "csv"});
  ASSERT_EQ(describe_end(all.status), c.missing ? "exit status 1" : "exit status 0") << all.err;
  const std::vector<Silence> reference = silences_of(all.out);

  // Each day on its own: the same silences of the day but the one across
  // midnight. --check's figures are those of that run.
  for (size_t i = 0; i < c.days.size(); ++i) {
    SCOPED_TRACE("day " + kDays[i]);
    const Outcome one = days.run({"--format", "csv", kDays[i], kThreshold});
    std::vector<Silence> expected;
    for (const Silence& silence : reference) {
      if (silence.day == kDays[i] && !silence.across_midnight()) expected.push_back(silence);
    }
    if (!days.present(i)) {
      EXPECT_EQ(describe_end(one.status), "exit status 1");
      continue;
    }
    const std::vector<Silence> own = silences_of(one.out);
    EXPECT_EQ(own, expected);

    ScopedEnvironment far_from_today("GAP_REPORT_TEST_NOW", "261231 12:00:00'000");
    const Outcome check = days.run({"--check", kDays[i], kThreshold});
    // Its longest is the longest silence of the day's run at threshold 0,
    // whether or not above the threshold.
    int64_t longest_ms = 0;
    for (const Silence& silence : silences_of(days.run({"--format", "csv", kDays[i], "0"}).out))
      longest_ms = std::max(longest_ms, silence.gap_ms);
    char longest[40] = "0s";
    if (longest_ms > 0) {
      std::snprintf(longest, sizeof longest, "%lld.%03llds",
                    static_cast<long long>(longest_ms / 1000),
                    static_cast<long long>(longest_ms % 1000));
    }
    EXPECT_NE(check.out.find(std::string(" | longest=") + longest +
                             ";30;;0 ongoing=0s;30;;0 silences=" + std::to_string(own.size()) +
                             ";;;0 lines=" + std::to_string(days.lines(i)) + ";;;0\n"),
              std::string::npos)
        << check.out;
    EXPECT_EQ(describe_end(check.status), own.empty() ? "exit status 0" : "exit status 1");
  }

  // --summary: a row a day read, each counting the reference's silences of
  // that day, a row without figures for a missing day, and the total.
  const Outcome summary = days.run_all_days({"--summary", "--format", "csv"});
  std::vector<std::string> expected_rows;
  uint64_t total_lines = 0, total_silences = 0;
  int64_t total_ms = 0, total_longest = 0;
  for (size_t i = 0; i < c.days.size(); ++i) {
    if (!days.present(i)) {
      expected_rows.push_back("missing," + kDays[i] + ",,,,");
      continue;
    }
    uint64_t silences = 0;
    int64_t silent_ms = 0, longest_ms = 0;
    for (const Silence& silence : reference) {
      if (silence.day != kDays[i]) continue;
      ++silences;
      // Of a silence across midnight, only its part after midnight is the day's.
      silent_ms += silence.across_midnight() ? int64_t{silence.end_ms} : silence.gap_ms;
      longest_ms = std::max(longest_ms, silence.gap_ms);
    }
    expected_rows.push_back("summary," + kDays[i] + "," + std::to_string(days.lines(i)) + "," +
                            std::to_string(silences) + "," + std::to_string(silent_ms) + "," +
                            std::to_string(longest_ms));
    total_lines += days.lines(i);
    total_silences += silences;
    total_ms += silent_ms;
    total_longest = std::max(total_longest, longest_ms);
  }
  expected_rows.push_back("total,," + std::to_string(total_lines) + "," +
                          std::to_string(total_silences) + "," + std::to_string(total_ms) + "," +
                          std::to_string(total_longest));
  std::vector<std::string> rows;
  for (const std::string& row : csv_rows(summary.out)) {
    const std::vector<std::string> f = csv_fields(row);
    ASSERT_GE(f.size(), 7u) << row;
    rows.push_back(f[0] + "," + f[1] + "," + f[3] + "," + f[4] + "," + f[5] + "," + f[6]);
  }
  EXPECT_EQ(rows, expected_rows);

  // --watch: the lines and lengths of the run of several days, from the day
  // the watch starts on. A missing day's log is waited for until the PC's
  // clock reaches the day after it, where the watch starts afresh.
  const Outcome gaps = days.run_all_days({"--gap"});
  const size_t first = c.missing ? *c.missing + 1 : 0;
  std::string expected;
  for (const std::string& line : lines_of(gaps.out)) {
    const std::string day = line.substr(0, line.find('\t'));
    if (std::find(kDays.begin() + first, kDays.end(), day) != kDays.end())
      expected += line.substr(day.size() + 1);
  }
  const std::string clock_day = c.missing ? kDays[*c.missing] : kDays[0];
  EXPECT_PRED_FORMAT2(same_bytes, as_written(expected),
                      days.watch_from(clock_day, c.missing.has_value(), expected));
}

INSTANTIATE_TEST_SUITE_P(Table, RunsAgree, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
