// Copyright 2026 The gap_report authors.

#include "page/day_drawing.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "page/day_timeline.h"
#include "page/timeline_page.h"

namespace {

/// The drawing of `timeline`, as the page writes it.
std::string drawing_of(const DayTimeline& timeline) {
  std::string drawing;
  // Captures the string by reference and is declared outside the inner block, so both it and the
  // string outlive the page writer that calls it.
  const std::function<void(std::string_view)> write = [&drawing](std::string_view part) {
    drawing += part;
  };
  {
    // The inner block destroys the writer before the drawing is returned, so text that a writer
    // held back until its destructor ran would still be included.
    PageWriter page(write);
    write_day_drawing(page, timeline, timeline.longest_silences(), nullptr);
  }
  return drawing;
}

TEST(DayDrawing, ShowsTheHoursThatHoldLinesRoundedOutward) {
  const struct {
    std::vector<uint32_t> minutes_with_lines;
    uint32_t from_minute;
    uint32_t to_minute;
  } cases[] = {
      {{}, 0, 1440},                // no line: the whole day
      {{360, 405}, 360, 420},       // the sample's 06:00 to 06:45
      {{359, 360}, 300, 420},       // 05:59 and 06:00 take two hours
      {{0}, 0, 60},                 // the first minute of the day
      {{1439}, 1380, 1440},         // its last
      {{0, 1439}, 0, 1440},         // both
      {{600, 601, 659}, 600, 660},  // within one hour
  };
  for (const auto& c : cases) {
    std::array<uint64_t, kMinutesPerDay> minutes = {};
    for (uint32_t minute : c.minutes_with_lines)
      minutes[minute] = 3;
    // A minute counts as active when its number of lines is not zero. The range starts at the full
    // hour at or before the first such minute and ends at the full hour after the last: 359 rounds
    // down to 300, and 360 rounds up to 420 because the end is exclusive.
    const TimeScale scale = active_hours(minutes, 100, 1440);
    EXPECT_EQ(scale.from_minute, c.from_minute) << c.minutes_with_lines.size();
    EXPECT_EQ(scale.to_minute, c.to_minute) << c.minutes_with_lines.size();
    // Whatever the range, it fills the same 1440 units from 100 on: one hour gets 24 units a
    // minute, the whole day 1.
    EXPECT_DOUBLE_EQ(scale.x(static_cast<int32_t>(c.from_minute) * 60000), 100);
    EXPECT_DOUBLE_EQ(scale.x(static_cast<int32_t>(c.to_minute) * 60000), 1540);
  }
}

TEST(DayDrawing, GathersMinutesIntoBarsWideEnoughToSee) {
  // The smallest step whose bar is wide enough wins. At 1.5 units a minute, 2 minutes give only 3
  // units, so the next step, 5 minutes, is taken with 7.5.
  const struct {
    double units_per_minute;
    uint32_t minutes;
  } cases[] = {{24, 1},   {4, 1},    {3.9, 2},  {2, 2},    {1.5, 5},  {1, 5},
               {0.5, 10}, {0.3, 15}, {0.2, 30}, {0.1, 60}, {0.01, 60}};
  for (const auto& c : cases) {
    EXPECT_EQ(minutes_per_bar(c.units_per_minute), c.minutes) << c.units_per_minute;
    // An hour is the widest bar there is, so at 0.01 units a minute it is used although it comes
    // to just 0.6 units; the minimum width can only be asked of the smaller steps.
    if (c.minutes < 60) {
      EXPECT_GE(c.minutes * c.units_per_minute, kMinBarWidth);
    }
  }
}

TEST(DayDrawing, PlacesLabelsInTheFirstRowWhereTheyOverlapNone) {
  // The calls build on each other, so their order matters: each label that finds a row takes up
  // its span there for those that follow.
  LabelRows rows(2);
  EXPECT_EQ(rows.place(0, 10), 0);
  EXPECT_EQ(rows.place(10, 20), 0);  // touching is not overlapping
  EXPECT_EQ(rows.place(5, 15), 1);
  EXPECT_EQ(rows.place(12, 13), -1);  // both rows taken there
  EXPECT_EQ(rows.place(20, 30), 0);
  // Row 0 already holds 10 to 20 and 20 to 30, but row 1 holds only 5 to 15, which ends before 16.
  // The next label starts at 15 and meets a label in both rows.
  EXPECT_EQ(rows.place(16, 40), 1);
  EXPECT_EQ(rows.place(15, 41), -1);
}

TEST(DayDrawing, KeepsTheLengthsOfOverlappingSilencesApart) {
  // With --per-unit, the units' silences overlap: their lengths go in rows.
  DayTimeline timeline;
  timeline.add_line(6 * 3600000, true);
  timeline.add_line(6 * 3600000 + 1000, true);
  timeline.add_line(7 * 3600000, true);
  // The three silences end at the same moment and start a second apart, so their labels would
  // nearly cover each other. The lengths fall from 1h00m00 to 59m58, which makes each label's text
  // unique to search for.
  timeline.add_silence_of_line(3, 6 * 3600000, 7 * 3600000, "A", false, 0);
  timeline.add_silence_of_line(3, 6 * 3600000 + 1000, 7 * 3600000, "B", false, 1);
  timeline.add_silence_of_line(3, 6 * 3600000 + 2000, 7 * 3600000, "C", false, 2);
  const std::string drawing = drawing_of(timeline);
  // Each label is searched for together with its height, so one in the wrong row fails: the rows
  // lie 18 units apart, at 28, 46 and 64.
  EXPECT_NE(drawing.find("y=\"28.0\">+1h00m00.000s</text>"), std::string::npos);
  EXPECT_NE(drawing.find("y=\"46.0\">+59m59.000s</text>"), std::string::npos);
  EXPECT_NE(drawing.find("y=\"64.0\">+59m58.000s</text>"), std::string::npos);
}

}  // namespace
