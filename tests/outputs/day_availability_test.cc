// Copyright 2026 The gap_report authors.

#include "outputs/day_availability.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "planned_stretches.h"

#include "scan/milliseconds.h"

namespace {

// Checks how silences, planned time and line counts are shared out over a day's hours or shifts,
// and the figures worked out from each share. Times are milliseconds from the day's midnight, so a
// negative start lies in the day before. Silences and lines are added to a DayAvailability first,
// then read back by hour, by stretch or for the whole day. The planned stretches are handed over
// by address, and each test keeps them in a local that outlives the day built on it.
constexpr int64_t kMinute = kMsPerMinute;
constexpr int64_t kHour = kMsPerHour;

// A day planned 12:00-12:45 (lunch), with four reported silences:
//   08:30-08:40         10 min, all unplanned, in hour 8
//   11:50-12:10         20 min, 10 of them planned: 10 unplanned in hour 11
//   13:55-14:05         10 min: 5 in hour 13, 5 in hour 14
//   23:50 (day before)-00:20   30 min, 20 of them within the day, in hour 0
TEST(DayAvailability, FiguresOfAHandMadeDay) {
  const PlannedStretches lunch({{12 * kHour, 12 * kHour + 45 * kMinute}});
  DayAvailability day(&lunch);
  day.add_silence(8 * kHour + 30 * kMinute, 8 * kHour + 40 * kMinute);
  day.add_silence(11 * kHour + 50 * kMinute, 12 * kHour + 10 * kMinute);
  day.add_silence(13 * kHour + 55 * kMinute, 14 * kHour + 5 * kMinute);
  // Only the 20 minutes after midnight count as silent time, yet the silence counts as one in
  // full, in hour 0 where it ends.
  day.add_silence(-10 * kMinute, 20 * kMinute);
  day.add_lines(8 * kHour + 40 * kMinute, 3);
  day.add_lines(23 * kHour, 2);

  const AvailabilityShare whole = day.day();
  EXPECT_EQ(whole.observed_ms, 86400000);
  EXPECT_EQ(whole.planned_ms, 45 * kMinute);            // 2 700 000
  EXPECT_EQ(whole.unplanned_ms(), 86400000 - 2700000);  // 83 700 000
  EXPECT_EQ(whole.unplanned_silent_ms, 50 * kMinute);   // 10 + 10 + 10 + 20 min
  EXPECT_EQ(whole.silences, 4u);
  EXPECT_EQ(whole.lines, 5u);
  // (83 700 000 - 3 000 000) / 83 700 000
  EXPECT_DOUBLE_EQ(*whole.availability(), 80700000.0 / 83700000.0);
  // Both means divide by the four silences and leave planned time out: the first takes the
  // unplanned time that was not silent, the second the unplanned silent time.
  EXPECT_EQ(*whole.mtbs_ms(), 80700000 / 4);         // 20 175 000
  EXPECT_EQ(*whole.mean_silence_ms(), 3000000 / 4);  // 750 000

  const struct {
    int hour;
    int64_t planned_ms;
    int64_t unplanned_silent_ms;
    uint64_t silences;  // those that end in the hour
    double availability;
  } hours[] = {
      {0, 0, 20 * kMinute, 1, 40.0 / 60},
      {1, 0, 0, 0, 1.0},
      {8, 0, 10 * kMinute, 1, 50.0 / 60},
      {11, 0, 10 * kMinute, 0, 50.0 / 60},
      // 12:00-12:10 is silent and planned: 15 unplanned minutes, none silent.
      {12, 45 * kMinute, 0, 1, 1.0},
      {13, 0, 5 * kMinute, 0, 55.0 / 60},
      {14, 0, 5 * kMinute, 1, 55.0 / 60},
      {23, 0, 0, 0, 1.0},
  };
  for (const auto& h : hours) {
    const AvailabilityShare& share = day.hour(h.hour);
    EXPECT_EQ(share.observed_ms, kHour) << h.hour;
    EXPECT_EQ(share.planned_ms, h.planned_ms) << h.hour;
    EXPECT_EQ(share.unplanned_silent_ms, h.unplanned_silent_ms) << h.hour;
    EXPECT_EQ(share.silences, h.silences) << h.hour;
    EXPECT_DOUBLE_EQ(*share.availability(), h.availability) << h.hour;
  }
  EXPECT_EQ(day.hour(8).lines, 3u);
  EXPECT_EQ(day.hour(23).lines, 2u);
}

// Where one silence's unplanned part goes, hour by hour.
TEST(DayAvailability, SpreadsASilenceOverTheHoursLessItsPlannedTime) {
  // Planned 02:30-03:30 and 05:00-05:10.
  const PlannedStretches planned({{2 * kHour + 30 * kMinute, 3 * kHour + 30 * kMinute},
                                  {5 * kHour, 5 * kHour + 10 * kMinute}});
  const struct {
    const char* what;
    // May reach outside the day at its start: -3 hours to 00:05 leaves 5 minutes to count.
    int64_t start_ms, end_ms;
    // Only the hours worth checking are listed; total_ms catches time that went to an hour not
    // named here. For 02:30-05:20, 170 minutes less 60 and 10 planned leave 100, as 30 in hour 3,
    // 60 in hour 4 and 10 in hour 5.
    std::vector<std::pair<int, int64_t>> parts;  // hour, unplanned silent ms
    // The hour that counts the silence. An end at 03:00 belongs to hour 3, but an end at midnight
    // stays in hour 23, as there is no hour 24.
    int end_hour;
    int64_t total_ms;
  } cases[] = {
      {"within an hour", 1 * kHour + 1, 1 * kHour + 10, {{1, 9}}, 1, 9},
      {"ending on the hour counts in the next",
       1 * kHour,
       2 * kHour,
       {{1, kHour}, {2, 0}},
       2,
       kHour},
      {"across a planned stretch",
       2 * kHour,
       4 * kHour,
       {{2, 30 * kMinute}, {3, 30 * kMinute}},
       4,
       kHour},
      {"wholly planned",
       2 * kHour + 40 * kMinute,
       3 * kHour + 10 * kMinute,
       {{2, 0}, {3, 0}},
       3,
       0},
      {"across two stretches",
       2 * kHour + 30 * kMinute,
       5 * kHour + 20 * kMinute,
       {{3, 30 * kMinute}, {4, kHour}, {5, 10 * kMinute}},
       5,
       100 * kMinute},
      {"from the day before", -3 * kHour, 5 * kMinute, {{0, 5 * kMinute}}, 0, 5 * kMinute},
      {"to midnight", 23 * kHour + 59 * kMinute, kMsPerDay, {{23, kMinute}}, 23, kMinute},
      // 24 hours less the 70 planned minutes.
      {"the whole day",
       -1,
       kMsPerDay,
       {{0, kHour}, {2, 30 * kMinute}, {5, 50 * kMinute}, {23, kHour}},
       23,
       kMsPerDay - 70 * kMinute},
  };
  // Each case gets days of its own, because shares add up over the silences given to a day.
  for (const auto& c : cases) {
    DayAvailability day(&planned);
    day.add_silence(c.start_ms, c.end_ms);
    for (const auto& [hour, part] : c.parts)
      EXPECT_EQ(day.hour(hour).unplanned_silent_ms, part) << c.what << ", hour " << hour;
    EXPECT_EQ(day.day().unplanned_silent_ms, c.total_ms) << c.what;
    // Told its planned part, as the scan measured it, the same.
    DayAvailability told(&planned);
    // The planned part can be passed in as a third argument. It is one total for the whole
    // silence, so the split over the hours must still come out the same in all 24 of them.
    told.add_silence(c.start_ms, c.end_ms, planned.planned_ms_within(c.start_ms, c.end_ms));
    for (int hour = 0; hour < 24; ++hour) {
      EXPECT_EQ(told.hour(hour).unplanned_silent_ms, day.hour(hour).unplanned_silent_ms)
          << c.what << ", hour " << hour;
      EXPECT_EQ(told.hour(hour).silences, day.hour(hour).silences) << c.what << ", hour " << hour;
    }
    EXPECT_EQ(day.hour(c.end_hour).silences, 1u) << c.what;
    EXPECT_EQ(day.day().silences, 1u) << c.what;
  }
}

TEST(DayAvailability, TodayIsObservedUpToNow) {
  // Now is 10:30; planned 10:00-11:00, of which half has come.
  const PlannedStretches planned({{10 * kHour, 11 * kHour}});
  // The second argument ends the observed part of the day. At 10:30, hour 9 is observed whole,
  // hour 10 for 30 minutes and hour 11 not at all, and planned time still to come is left out as
  // well.
  DayAvailability day(&planned, 10 * kHour + 30 * kMinute);
  day.add_silence(9 * kHour, 10 * kHour + 30 * kMinute);
  EXPECT_EQ(day.hour(9).observed_ms, kHour);
  EXPECT_EQ(day.hour(10).observed_ms, 30 * kMinute);
  EXPECT_EQ(day.hour(10).planned_ms, 30 * kMinute);
  EXPECT_EQ(day.hour(11).observed_ms, 0);
  EXPECT_EQ(day.hour(11).planned_ms, 0);
  // Hour 10 is all planned so far: no availability to tell.
  EXPECT_FALSE(day.hour(10).availability().has_value());
  const AvailabilityShare whole = day.day();
  EXPECT_EQ(whole.observed_ms, 10 * kHour + 30 * kMinute);
  EXPECT_EQ(whole.unplanned_ms(), 10 * kHour);
  // The silence lasts 90 minutes and its last 30 are planned, which leaves one hour. Of 10
  // unplanned hours 9 were not silent, hence 0.9.
  EXPECT_EQ(whole.unplanned_silent_ms, kHour);
  EXPECT_DOUBLE_EQ(*whole.availability(), 0.9);
}

// A figure is empty where its divisor would be 0: unplanned time for the availability, the number
// of silences for the two means. A share that is silent throughout is different, with a real
// availability of 0.
TEST(AvailabilityShare, FiguresWithoutSilencesOrUnplannedTime) {
  const struct {
    const char* what;
    // Filled in the order observed, planned, unplanned silent, silences, lines. In the last case
    // 4000 - 1000 = 3000 ms are unplanned and 1500 of them silent, so the availability is 0.5 and
    // both means are 1500 / 2 = 750.
    AvailabilityShare share;
    std::optional<double> availability;
    std::optional<int64_t> mtbs_ms, mean_silence_ms;
  } cases[] = {
      {"nothing observed", {}, std::nullopt, std::nullopt, std::nullopt},
      {"no silence", {kHour, 0, 0, 0, 7}, 1.0, std::nullopt, std::nullopt},
      {"all planned", {kHour, kHour, 0, 0, 0}, std::nullopt, std::nullopt, std::nullopt},
      {"all silent", {kHour, 0, kHour, 1, 0}, 0.0, 0, kHour},
      // 1000 ms not silent over 3 silences: 333.3 ms, and 2000 / 3 = 666.7 ms.
      {"means rounded", {3000, 0, 2000, 3, 0}, 1.0 / 3, 333, 667},
      {"a quarter planned", {4000, 1000, 1500, 2, 0}, 0.5, 750, 750},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.share.availability().has_value(), c.availability.has_value()) << c.what;
    // The line before reports a mismatch but does not stop the test, so both sides are checked
    // again before they are dereferenced.
    if (c.availability && c.share.availability()) {
      EXPECT_DOUBLE_EQ(*c.share.availability(), *c.availability) << c.what;
    }
    EXPECT_EQ(c.share.mtbs_ms(), c.mtbs_ms) << c.what;
    EXPECT_EQ(c.share.mean_silence_ms(), c.mean_silence_ms) << c.what;
  }
}

// The fields hold different numbers, so a sum that went to the wrong field would show.
TEST(AvailabilityShare, AddsUpEveryField) {
  AvailabilityShare total{10, 2, 3, 1, 5};
  total += AvailabilityShare{100, 20, 30, 4, 50};
  EXPECT_EQ(total.observed_ms, 110);
  EXPECT_EQ(total.planned_ms, 22);
  EXPECT_EQ(total.unplanned_silent_ms, 33);
  EXPECT_EQ(total.silences, 5u);
  EXPECT_EQ(total.lines, 55u);
}

// A null pointer stands for no planned time. The silence 06:00-07:30 then counts whole, 60 minutes
// in hour 6 and 30 in hour 7.
TEST(DayAvailability, WithoutPlannedTimeEverySilenceIsUnplanned) {
  DayAvailability day(nullptr);
  day.add_silence(6 * kHour, 7 * kHour + 30 * kMinute);
  EXPECT_EQ(day.day().planned_ms, 0);
  EXPECT_EQ(day.day().unplanned_silent_ms, 90 * kMinute);
  EXPECT_EQ(day.hour(6).unplanned_silent_ms, kHour);
  EXPECT_EQ(day.hour(7).unplanned_silent_ms, 30 * kMinute);
}

// Shifts from 06:00, 14:00 and 22:00: the stretch 00:00-06:00 comes first.
TEST(DayAvailability, ByShiftsSpreadsTheSilencesOverTheShifts) {
  // Planned 13:50-14:10, across the change of shift.
  const PlannedStretches planned({{13 * kHour + 50 * kMinute, 14 * kHour + 10 * kMinute}});
  // The third argument lists where the shifts start. The last one ends at midnight, so 22:00 has 2
  // hours, and the 6 hours before the first shift become a stretch of their own.
  DayAvailability day(&planned, kMsPerDay, {6 * kHour, 14 * kHour, 22 * kHour});
  ASSERT_EQ(day.stretch_count(), 4u);
  // The products are 64-bit, but as constants that fit they may be put in 32-bit elements within
  // braces.
  const int32_t starts[] = {0, 6 * kHour, 14 * kHour, 22 * kHour};
  for (size_t index = 0; index < 4; ++index)
    EXPECT_EQ(day.stretch_start(index), starts[index]);
  // 05:00-07:00: an hour in each of the first two.
  day.add_silence(5 * kHour, 7 * kHour);
  // 13:00-15:00, 20 minutes of it planned: 50 minutes in each of the middle two.
  day.add_silence(13 * kHour, 15 * kHour);
  day.add_lines(5 * kHour, 1);
  day.add_lines(22 * kHour, 4);
  // The last millisecond of the day still belongs to the last stretch, which so has 4 + 1 = 5
  // lines.
  day.add_lines(kMsPerDay - 1, 1);
  // A silence counts in the stretch where it ends, so the first has silent time but no silence.
  // The second gets 60 minutes from 05:00-07:00 and 50 from 13:00-15:00, as the planned 20 minutes
  // fall half on each side of 14:00.
  const struct {
    int64_t observed_ms, planned_ms, unplanned_silent_ms;
    uint64_t silences, lines;
  } shares[] = {
      {6 * kHour, 0, kHour, 0, 1},
      {8 * kHour, 10 * kMinute, kHour + 50 * kMinute, 1, 0},
      {8 * kHour, 10 * kMinute, 50 * kMinute, 1, 0},
      {2 * kHour, 0, 0, 0, 5},
  };
  for (size_t index = 0; index < 4; ++index) {
    const AvailabilityShare& share = day.stretch(index);
    EXPECT_EQ(share.observed_ms, shares[index].observed_ms) << index;
    EXPECT_EQ(share.planned_ms, shares[index].planned_ms) << index;
    EXPECT_EQ(share.unplanned_silent_ms, shares[index].unplanned_silent_ms) << index;
    EXPECT_EQ(share.silences, shares[index].silences) << index;
    EXPECT_EQ(share.lines, shares[index].lines) << index;
  }
  // Shifts from midnight: no stretch before the first.
  EXPECT_EQ(DayAvailability(nullptr, kMsPerDay, {0, 12 * kHour}).stretch_count(), 2u);
}

}  // namespace
