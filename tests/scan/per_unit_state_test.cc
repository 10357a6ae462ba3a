// Copyright 2026 The gap_report authors.

#include "scan/per_unit_state.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_test_helpers.h"
#include "planned_stretches.h"

namespace {

// Stamps and lengths are in milliseconds, while GapRule below takes its threshold in seconds:
// GapRule(30) stands against gaps of 30 * kSecond.
constexpr int32_t kSecond = 1000;

TEST(PerUnitState, MeasuresEachUnitFromItsOwnLineBefore) {
  PerUnitState units;
  // MOTOR at 10 s, SENSOR at 20 s, MOTOR at 50 s: MOTOR's gap is 40 s.
  EXPECT_EQ(units.take_timed_line(unit_word("MOTOR"), 10 * kSecond), 0);
  EXPECT_EQ(units.take_timed_line(unit_word("SENSOR"), 20 * kSecond), 0);
  // The call returns the stamp of the same unit's line before, or 0 if it has none. SENSOR's line
  // at 20 s lies between and does not shorten the gap: 50 - 10 = 40 s.
  EXPECT_EQ(units.take_timed_line(unit_word("MOTOR"), 50 * kSecond), 10 * kSecond);
  // No unit is passed: the silence goes to the unit of the line taken last, so this has to come
  // before a line of another unit is taken.
  units.count_silence(10 * kSecond, 50 * kSecond);
  // A line without a time is of the line before's unit, at its stamp.
  EXPECT_EQ(units.take_untimed_line(50 * kSecond), 50 * kSecond);
  // Units are numbered in the order they first appear: MOTOR is 0 and SENSOR is 1.
  EXPECT_EQ(units.unit(), 0u);
  EXPECT_EQ(units.take_timed_line(unit_word("SENSOR"), 51 * kSecond), 20 * kSecond);
  EXPECT_EQ(units.unit(), 1u);

  const UnitRecord& motor = units.record(0);
  // The line without a time counts too: those at 10 s and 50 s and the untimed one make 3.
  EXPECT_EQ(motor.summary.lines(), 3u);
  EXPECT_EQ(motor.summary.silences(), 1u);
  EXPECT_EQ(motor.summary.silent_ms(), 40 * kSecond);
  EXPECT_EQ(motor.summary.longest_ms(), 40 * kSecond);
  EXPECT_EQ(motor.summary.longest_start_ms(), 10 * kSecond);
  EXPECT_EQ(motor.summary.longest_end_ms(), 50 * kSecond);
  EXPECT_EQ(units.record(1).summary.lines(), 2u);
  EXPECT_EQ(units.record(1).summary.silences(), 0u);
}

TEST(PerUnitState, LinesWithoutATimeBeforeAnyTimeAreOfTheEmptyUnit) {
  PerUnitState units;
  EXPECT_EQ(units.take_untimed_line(0), 0);
  EXPECT_EQ(units.units().name(units.unit()), "");
  EXPECT_EQ(units.take_timed_line(unit_word("MOTOR"), 5 * kSecond), 0);
  // An empty UnitWord names the same unit as the untimed line above, hence 2 lines below. It still
  // returns 0, because that earlier line left no stamp to measure from.
  EXPECT_EQ(units.take_timed_line(UnitWord(), 6 * kSecond), 0);
  EXPECT_EQ(units.record(units.unit()).summary.lines(), 2u);
}

TEST(PerUnitState, AUnitsFirstAndLastStampsAreThoseOfItsLinesThatHeldATime) {
  PerUnitState units;
  // Two lines of no time, of "" with nothing to measure from: no stamps yet.
  units.take_untimed_line(0);
  units.take_untimed_line(0);
  EXPECT_FALSE(units.record(units.unit()).summary.has_stamps());
  EXPECT_EQ(units.record(units.unit()).summary.lines(), 2u);
  // A line stamped 00:00:00'000 is a first stamp like any other.
  units.take_timed_line(UnitWord(), 0);
  units.take_timed_line(UnitWord(), 7 * kSecond);
  units.take_untimed_line(7 * kSecond);
  const DaySummary& none = units.record(units.unit()).summary;
  // Whether a unit has stamps is known apart from their value, since 0 is also a real stamp, that
  // of midnight.
  EXPECT_TRUE(none.has_stamps());
  EXPECT_EQ(none.first_ms(), 0);
  EXPECT_EQ(none.last_ms(), 7 * kSecond);
  // Three untimed lines and two timed ones; the untimed ones count as lines but set neither the
  // first nor the last stamp.
  EXPECT_EQ(none.lines(), 5u);
}

TEST(PerUnitState, CountsAUnitsPlannedSilencesAndPartsApart) {
  PerUnitState units;
  units.take_timed_line(unit_word("PUMP"), 1 * kSecond);
  units.take_timed_line(unit_word("PUMP"), 61 * kSecond);
  // The 60 s from 1 s to 61 s count as a planned silence only: they add nothing to silences() or
  // silent_ms() below.
  units.count_planned_silence();
  units.take_timed_line(unit_word("PUMP"), 161 * kSecond);
  // Of the 100 s from 61 s to 161 s, 30 s are planned. silent_ms() keeps the full 100 s and
  // unplanned_silent_ms the other 70 s. Both calls come before FAN's line, which changes the
  // current unit.
  units.count_planned_part(30 * kSecond);
  units.count_silence(61 * kSecond, 161 * kSecond);
  units.take_timed_line(unit_word("FAN"), 162 * kSecond);
  const UnitRecord pump = units.record(0);
  EXPECT_EQ(pump.summary.planned_silences(), 1u);
  EXPECT_EQ(pump.summary.silences(), 1u);
  EXPECT_EQ(pump.summary.silent_ms(), 100 * kSecond);
  EXPECT_EQ(pump.unplanned_silent_ms, 70 * kSecond);
  const UnitRecord fan = units.record(1);
  EXPECT_EQ(fan.summary.planned_silences(), 0u);
  EXPECT_EQ(fan.unplanned_silent_ms, 0);
}

TEST(PerUnitState, KeepsTheLongestSilenceOfAUnitAndAddsThemUp) {
  PerUnitState units;
  const int32_t stamps[] = {1000, 5000, 6000, 10000, 10500};
  for (int32_t stamp : stamps) {
    const int32_t previous = units.take_timed_line(unit_word("V"), stamp);
    // A return of 0 means there is no line before, so the first stamp opens no silence. The others
    // give 4000, 1000, 4000 and 500 ms, 9500 in all; the second 4000 does not replace the first.
    if (previous != 0) units.count_silence(previous, stamp);
  }
  const UnitRecord& valve = units.record(0);
  EXPECT_EQ(valve.summary.silences(), 4u);
  EXPECT_EQ(valve.summary.silent_ms(), 9500);
  // Of two longest, the first.
  EXPECT_EQ(valve.summary.longest_ms(), 4000);
  EXPECT_EQ(valve.summary.longest_start_ms(), 1000);
  EXPECT_EQ(valve.summary.longest_end_ms(), 5000);
}

TEST(PerUnitState, UnitsSilentToTheEndAreThoseTheRuleWouldReport) {
  PerUnitState units;
  const struct {
    const char* unit;
    int32_t stamp_ms;
  } lines[] = {
      {"GONE", 0},  // stamped 00:00:00'000: nothing to measure from, as for the log
      {"SENSOR", 100 * kSecond},
      {"VALVE", 100 * kSecond},
      {"LATE", 900 * kSecond},  // after the log's last stamp
      {"MOTOR", 120 * kSecond},
      {"EDGE", 170 * kSecond},  // exactly the threshold before the end
      {"MOTOR", 200 * kSecond},
  };
  for (const auto& line : lines)
    units.take_timed_line(unit_word(line.unit), line.stamp_ms);
  // With the end at 200 s and a threshold of 30 s, SENSOR and VALVE have been silent for 100 s.
  // EDGE's 30 s are not over the threshold, MOTOR's last line is at the end itself, and LATE's
  // stamp lies past it. Units come back in the order they first appeared.
  const std::vector<SilenceToEnd> silent = units.silences_to_end(GapRule(30), 200 * kSecond);
  ASSERT_EQ(silent.size(), 2u);
  EXPECT_EQ(units.units().name(silent[0].unit), "SENSOR");
  EXPECT_EQ(units.units().name(silent[1].unit), "VALVE");
  EXPECT_EQ(silent[0].start_ms, 100 * kSecond);
  EXPECT_EQ(silent[0].end_ms, 200 * kSecond);
  EXPECT_EQ(silent[0].length_ms(), 100 * kSecond);
}

TEST(PerUnitState, SilentToTheEndByTheUnplannedPart) {
  PerUnitState units;
  units.take_timed_line(unit_word("SENSOR"), 100 * kSecond);
  units.take_timed_line(unit_word("VALVE"), 160 * kSecond);
  units.take_timed_line(unit_word("MOTOR"), 200 * kSecond);
  // SENSOR's 100 s hold 40 s of planned time, VALVE's 40 s hold 30 s.
  const PlannedStretches planned({{150 * kSecond, 190 * kSecond}});
  const std::vector<SilenceToEnd> silent =
      units.silences_to_end(GapRule(30, &planned), 200 * kSecond);
  // The rule weighs what is left after planned time: SENSOR keeps 100 - 40 = 60 s, over 30, but
  // VALVE keeps only 40 - 30 = 10 s and drops out.
  ASSERT_EQ(silent.size(), 1u);
  EXPECT_EQ(units.units().name(silent[0].unit), "SENSOR");
  EXPECT_EQ(silent[0].planned_ms, 40 * kSecond);
  EXPECT_EQ(silent[0].unplanned_ms(), 60 * kSecond);
  // Without it both are, wholly unplanned.
  const std::vector<SilenceToEnd> plain = units.silences_to_end(GapRule(30), 200 * kSecond);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].planned_ms, 0);
}

TEST(PerUnitState, TheUnitsBeyondTheLimitAreMeasuredAsOne) {
  PerUnitState units;
  // Fills the table with as many different names as it holds, all last heard at 1 s, so that the
  // next new name finds no place of its own.
  for (uint32_t i = 0; i < UnitTable::kMaxUnits; ++i)
    units.take_timed_line(unit_word("U" + std::to_string(i)), kSecond);
  EXPECT_EQ(units.take_timed_line(unit_word("NEW1"), 10 * kSecond), 0);
  // NEW2 gets NEW1's stamp back, not 0, because both names share the one record for other units.
  EXPECT_EQ(units.take_timed_line(unit_word("NEW2"), 50 * kSecond), 10 * kSecond);
  EXPECT_EQ(units.unit(), UnitTable::kOtherUnits);
  EXPECT_EQ(units.record(UnitTable::kOtherUnits).summary.lines(), 2u);
  // Silent to the end: the first 4,096, not the shared one.
  const auto silent = units.silences_to_end(GapRule(30), 50 * kSecond);
  EXPECT_EQ(silent.size(), UnitTable::kMaxUnits);
  // At 81 s the shared record, last heard at 50 s, has been silent for 31 s and is reported as
  // well; at 50 s its silence was 0 s, against 49 s for the named units.
  EXPECT_EQ(units.silences_to_end(GapRule(30), 81 * kSecond).size(), UnitTable::kMaxUnits + 1);
}

}  // namespace
