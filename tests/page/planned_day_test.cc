// Copyright 2026 The gap_report authors.

#include "page/planned_day.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "planned_day_fixture.h"

namespace {

constexpr CalendarDay kMonday{2026, 12, 21};
constexpr CalendarDay kTuesday{2026, 12, 22};

TEST(PlannedDay, ItsBandsAreTheDaysPlannedStretchesWithTheLabelTheyStartWith) {
  const std::string schedule =
      "daily 22:00-06:00 night\n"
      "daily 12:00-12:45 lunch\n"
      "2026-12-21 12:30-13:00 meeting\n";
  const struct {
    CalendarDay date;
    std::vector<int32_t> ends_ms;  // start, end, start, end...
    std::vector<std::string> labels;
  } cases[] = {
      // The night that began the day before, the lunch run on by the
      // meeting, the night to midnight.
      {kMonday,
       {0, 6 * kHourMs, 12 * kHourMs, 13 * kHourMs, 22 * kHourMs, 24 * kHourMs},
       {"night", "lunch", "night"}},
      {kTuesday,
       {0, 6 * kHourMs, 12 * kHourMs, 12 * kHourMs + 45 * kMinuteMs, 22 * kHourMs, 24 * kHourMs},
       {"night", "lunch", "night"}},
  };
  for (const auto& c : cases) {
    PlannedDayFixture day(schedule, c.date);
    const std::vector<PlannedBand>& bands = day.timeline().planned()->bands();
    ASSERT_EQ(bands.size(), c.labels.size());
    for (size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].start_ms, c.ends_ms[2 * i]) << i;
      EXPECT_EQ(bands[i].end_ms, c.ends_ms[2 * i + 1]) << i;
      EXPECT_EQ(bands[i].label, c.labels[i]) << i;
    }
  }
}

TEST(PlannedDay, KeepsTheLongestPlannedSilencesAndCountsThemAll) {
  PlannedDayFixture day("daily 00:00-24:00 all of it\n", kMonday);
  // Silences of 1 to 9 minutes over and over, more than are kept.
  const int count = static_cast<int>(PlannedDay::kMaxPlannedSilences) + 500;
  int32_t at_ms = 0;
  for (int i = 0; i < count; ++i) {
    const int32_t length_ms = (1 + i % 9) * kMinuteMs;
    day.planned(at_ms, at_ms + length_ms);
    at_ms += length_ms;
  }
  const PlannedDay& planned = *day.timeline().planned();
  EXPECT_EQ(planned.planned_silence_count(), static_cast<uint64_t>(count));
  const std::vector<PlannedSilence> kept = planned.longest_planned_silences();
  ASSERT_EQ(kept.size(), PlannedDay::kMaxPlannedSilences);
  // 1,500 silences: 166 of each of 9 to 7 minutes, 167 of each of 6 to 1.
  // The 9s to the 4s are kept, 999, and of the 3s the earliest.
  EXPECT_EQ(kept.front().length_ms, 9 * kMinuteMs);
  EXPECT_EQ(kept.back().length_ms, 3 * kMinuteMs);
  EXPECT_EQ(kept.back().line_number, 3u);
  for (size_t i = 1; i < kept.size(); ++i) {
    ASSERT_GE(kept[i - 1].length_ms, kept[i].length_ms);
    if (kept[i - 1].length_ms == kept[i].length_ms) {
      ASSERT_LT(kept[i - 1].line_number, kept[i].line_number);
    }
  }
  EXPECT_EQ(kept.front().planned_ms, kept.front().length_ms);
}

TEST(PlannedDay, ItsAvailabilityCountsTheUnplannedPartsAndTheLinesOfEachHour) {
  PlannedDayFixture day("daily 12:00-13:00 lunch\n", kMonday);
  day.line(8 * kHourMs);
  day.line(8 * kHourMs + 1000);
  // 11:30 to 12:30: half an hour unplanned in hour 11; the planned part in
  // hour 12 is not silent time.
  day.reported(11 * kHourMs + 30 * kMinuteMs, 12 * kHourMs + 30 * kMinuteMs);
  day.planned(12 * kHourMs + 30 * kMinuteMs, 12 * kHourMs + 59 * kMinuteMs);
  const DayAvailability hours =
      day.timeline().planned()->availability(day.timeline().lines_per_minute());
  EXPECT_EQ(hours.hour(8).lines, 2u);
  EXPECT_EQ(hours.hour(8).availability(), 1.0);
  EXPECT_EQ(hours.hour(11).unplanned_silent_ms, 30 * kMinuteMs);
  EXPECT_EQ(hours.hour(11).availability(), 0.5);
  EXPECT_EQ(hours.hour(12).lines, 2u);
  EXPECT_EQ(hours.hour(12).silences, 1u);
  EXPECT_EQ(hours.hour(12).planned_ms, kHourMs);
  EXPECT_FALSE(hours.hour(12).availability().has_value());
  EXPECT_EQ(hours.day().lines, 4u);
}

}  // namespace
