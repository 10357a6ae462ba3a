// Copyright 2026 The gap_report authors.

#include "outputs/day_metrics.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_test_helpers.h"
#include "scan/per_unit_state.h"
#include "scan/unit_table.h"

#ifndef _WIN32
#include "promtool_check.h"
#endif

namespace {

// Checks how a day's figures become metrics: first the choice and order of the per-unit series,
// then the text written for days that were read, not read or being watched. One helper feeds
// made-up lines to a PerUnitState, from which unit_series_of() draws the series. Another builds a
// day with figures, which the tests alter before they pass it to metrics_text(). Most expectations
// look for pieces of the text, and the last test has promtool judge whole files where it is
// installed.
constexpr int32_t kSecond = 1000;

/// `units` with unit "U<i>" given `lines[i]` lines, a second apart, the
/// second of each a silence of 10 s.
void speak(PerUnitState* units, const std::vector<int>& lines) {
  // Runs on from one unit to the next, so stamps never go back.
  int32_t stamp = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string name = "U" + std::to_string(i);
    for (int line = 0; line < lines[i]; ++line) {
      // The second line comes 10 s after the first of the same unit, with no other unit between
      // them. The stamp handed back is thus 10 s earlier, and a unit with a single line has no
      // silence.
      stamp += line == 1 ? 10 * kSecond : kSecond;
      const int32_t before = units->take_timed_line(unit_word(name), stamp);
      if (line == 1) units->count_silence(before, stamp);
    }
  }
}

TEST(UnitSeries, KeepsTheUnitsWithTheMostLinesAndAddsUpTheRest) {
  PerUnitState units;
  // 60 units: U0 with 1 line, U1 with 2, ..., U59 with 60.
  std::vector<int> lines;
  for (int i = 1; i <= 60; ++i)
    lines.push_back(i);
  speak(&units, lines);
  // The series come with the most lines first, so U59 with 60 lines leads. U10 with 11 lines is
  // the last to keep a series of its own.
  const std::vector<UnitFigures> series = unit_series_of(units);
  ASSERT_EQ(series.size(), kMaxUnitSeries + 1);
  EXPECT_EQ(series.front().name, "U59");
  EXPECT_EQ(series.front().figures.lines, 60u);
  EXPECT_EQ(series[kMaxUnitSeries - 1].name, "U10");
  // U0 to U9 together: 1 + 2 + ... + 10 lines, a silence each but U0's.
  const UnitFigures& other = series.back();
  EXPECT_EQ(other.name, "(other)");
  EXPECT_EQ(other.figures.lines, 55u);
  EXPECT_EQ(other.figures.silences, 9u);
  // Silent time is added up over the units, 9 times 10 s, while the longest silence is the
  // greatest of theirs and stays at 10 s.
  EXPECT_EQ(other.figures.silent_ms, 9 * 10 * kSecond);
  EXPECT_EQ(other.figures.longest_ms, 10 * kSecond);
}

TEST(UnitSeries, FewUnitsHaveNoOtherSeriesAndEqualOnesKeepTheirOrder) {
  PerUnitState units;
  // U0 and U2 tie at two lines and stay in the order they were first heard, after U1 with three.
  speak(&units, {2, 3, 2});
  const std::vector<UnitFigures> series = unit_series_of(units);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series[0].name, "U1");
  EXPECT_EQ(series[1].name, "U0");
  EXPECT_EQ(series[2].name, "U2");
  // The empty unit's name is the one the report gives it; a byte of the log
  // becomes its windows-1252 character.
  PerUnitState odd;
  odd.take_timed_line(unit_word(""), kSecond);
  // The escape ends at the T, which is not a hexadecimal digit, so the name holds the single byte
  // D6.
  odd.take_timed_line(unit_word("M\xD6TOR"), 2 * kSecond);
  const std::vector<UnitFigures> named = unit_series_of(odd);
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0].name, std::string(shown_unit_name("")));
  EXPECT_EQ(named[1].name, "M\xC3\x96TOR");
}

/// A day read with 17 lines and 4 silences, its last line at 06:45:00'500.
DayMetrics read_day(const std::string& day_code) {
  // Starts as an unread day without a reason; the figures set below turn it into one that was
  // read.
  DayMetrics day = DayMetrics::unread(DayLog::of_day(day_code), {});
  day.has_figures = true;
  // Lines, silences, total silent time and longest silence, the last two in milliseconds.
  day.figures = {17, 4, 2559954, 2083996};
  day.last_stamp_ms = ((6 * 60 + 45) * 60) * kSecond + 500;
  return day;
}

TEST(DayMetricsText, WritesASetOfSeriesForEachDayFamilyByFamily) {
  std::vector<DayMetrics> days = {read_day("261221"),
                                  DayMetrics::unread(DayLog::of_day("261222"), kLogNotOpened)};
  const std::string text = metrics_text(days, 30);
  const std::string day1 = "{log=\"./Log/Log[261221]/EQP_LOG261221.log\",day=\"261221\"}";
  // Left without its closing brace, because the up series adds a reason label and the threshold
  // series does not.
  const std::string day2 = "{log=\"./Log/Log[261222]/EQP_LOG261222.log\",day=\"261222\"";
  // The pieces span line ends on purpose. Two days' samples in one string prove that they stand
  // together in their family, and a heading right after the count of 17 proves that the unread day
  // adds no sample there.
  for (const std::string& line : {
           "gap_report_up" + day1 + " 1\n" + "gap_report_up" + day2 +
               ",reason=\"cannot_open\"} 0\n",
           "gap_report_threshold_seconds" + day1 + " 30\n" + "gap_report_threshold_seconds" + day2 +
               "} 30\n",
           "gap_report_lines_total" + day1 + " 17\n# HELP",
           "gap_report_silences_total" + day1 + " 4\n",
           "gap_report_silent_seconds_total" + day1 + " 2559.954\n",
           "gap_report_longest_silence_seconds" + day1 + " 2083.996\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
  // The day not read has no figures; only a watch tells of a silence going on.
  EXPECT_EQ(text.find("gap_report_lines_total" + day2), std::string::npos) << text;
  EXPECT_EQ(text.find("ongoing"), std::string::npos) << text;
  // Each family is told once, its heading before its samples.
  EXPECT_EQ(text.find("# TYPE gap_report_up gauge\n"), text.rfind("# TYPE gap_report_up gauge\n"));
  EXPECT_EQ(text.find("# TYPE gap_report_lines_total counter\n"),
            text.rfind("# TYPE gap_report_lines_total counter\n"));
}

TEST(DayMetricsText, TellsTheLastStampAsAUnixTimeOnThePCsClock) {
  const std::vector<DayMetrics> days = {read_day("261221")};
  // The fields count years from 1900 and months from 0, so this is 21 December 2026, 06:45. With
  // tm_isdst at -1 mktime() finds out itself whether summer time applies, and the expected value
  // follows the time zone of the machine the test runs on.
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 21;
  local.tm_hour = 6;
  local.tm_min = 45;
  local.tm_isdst = -1;
  const int64_t expected = int64_t{std::mktime(&local)};
  EXPECT_NE(
      metrics_text(days, 30).find("gap_report_last_line_timestamp_seconds{log=\"./Log/Log[261221]/"
                                  "EQP_LOG261221.log\",day=\"261221\"} " +
                                  std::to_string(expected) + ".5\n"),
      std::string::npos);
  // A file without a day has no date to put the stamp on.
  DayMetrics no_date = read_day("261221");
  no_date.date.reset();
  // The brace in the search keeps it to samples, so a heading of that family would not count.
  EXPECT_EQ(metrics_text({no_date}, 30).find("gap_report_last_line_timestamp_seconds{"),
            std::string::npos);
}

TEST(DayMetricsText, TellsTheUnitsOfPerUnitAndTheSilenceOfAWatch) {
  DayMetrics day = read_day("261221");
  day.per_unit = true;
  // Each unit has lines, silences, silent ms and longest ms. Their lines add up to the day's 17.
  day.units = {{"MOTOR", {10, 3, 90000, 60000}}, {"(other)", {7, 1, 31000, 31000}}};
  day.ongoing_ms = 42500;
  const std::string text = metrics_text({day}, 0.5f);
  const std::string labels = "{log=\"./Log/Log[261221]/EQP_LOG261221.log\",day=\"261221\"";
  for (const std::string& line : {
           "gap_report_lines_total" + labels + ",unit=\"MOTOR\"} 10\n" + "gap_report_lines_total" +
               labels + ",unit=\"(other)\"} 7\n# HELP",
           "gap_report_longest_silence_seconds" + labels + ",unit=\"MOTOR\"} 60\n",
           "gap_report_silence_ongoing_seconds" + labels + "} 42.5\n",
           "gap_report_threshold_seconds" + labels + "} 0.5\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
  // The day's own lines are its units' together: no series without a unit.
  EXPECT_EQ(text.find("gap_report_lines_total" + labels + "}"), std::string::npos);
}

#ifndef _WIN32
TEST(DayMetricsText, PromtoolTakesEveryForm) {
  if (!promtool_installed()) GTEST_SKIP() << kPromtoolMissing;
  DayMetrics units = read_day("261221");
  units.per_unit = true;
  // Quote, backslash and line break are the characters a label value has to escape.
  units.units = {{"M\"O\\T\nOR", {10, 3, 90000, 60000}}, {"(other)", {7, 1, 31000, 31000}}};
  units.ongoing_ms = 0;
  DayMetrics odd_path = read_day("261223");
  odd_path.log = "logs/a \"quoted\"\\name\non two lines.log";
  const std::vector<std::vector<DayMetrics>> forms = {
      {read_day("261221")},
      {read_day("261221"), DayMetrics::unread(DayLog::of_day("261222"), kLogNotOpened), odd_path},
      {units},
      {DayMetrics::unread(DayLog::of_day("261222"), kLogAwaited)},
  };
  // The process id keeps test runs at the same time from writing to one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("gap_report_metrics_" + std::to_string(getpid()));
  for (const std::vector<DayMetrics>& days : forms) {
    {
      // The inner block closes the stream, so the text is on disk before promtool reads it.
      std::ofstream out(file, std::ios::binary);
      out << metrics_text(days, 30);
    }
    EXPECT_PROMTOOL_TAKES(file.string());
  }
  std::filesystem::remove(file);
}
#endif

}  // namespace
