// Copyright 2026 The gap_report authors.
//
// The drawing on the page of a day: a small strip of the whole day, 00:00 to
// 24:00, and under it the part of the day that its lines fill, drawn large,
// its ends rounded outward to whole hours: the lines as bars of a few
// minutes each, each silence as a band with its length written on it where
// the length fits, and with --per-unit a lane for each unit on the same
// scale.

#ifndef GAP_REPORT_PAGE_DAY_DRAWING_H_
#define GAP_REPORT_PAGE_DAY_DRAWING_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "page/day_timeline.h"
#include "page/timeline_page.h"

/// A stretch of the day laid along the drawing's width.
struct TimeScale {
  /// The stretch, whole minutes of the day: [from_minute, to_minute).
  uint32_t from_minute = 0;
  uint32_t to_minute = kMinutesPerDay;
  /// Where it lies in the drawing, in the drawing's units.
  double left = 0;
  double width = kMinutesPerDay;

  double units_per_minute() const { return width / (to_minute - from_minute); }
  /// Where the time of the day `stamp_ms` stands.
  double x(int32_t stamp_ms) const {
    return left + (static_cast<double>(stamp_ms) / kMsPerMinute - from_minute) * units_per_minute();
  }
};

/// The hours that hold the minutes with lines in `minutes`, from the first
/// such minute's hour to the end of the last one's; the whole day when no
/// minute holds a line.
TimeScale active_hours(const std::array<uint64_t, kMinutesPerDay>& minutes, double left,
                       double width);

/// The minutes one bar gathers where a minute is `units_per_minute` wide:
/// the fewest of 1, 2, 5, 10, 15, 30 and 60 that make a bar at least
/// kMinBarWidth wide.
uint32_t minutes_per_bar(double units_per_minute);
inline constexpr double kMinBarWidth = 4;
/// What a bar of `bar_minutes` spans, after "lines per": "minute", "5 minutes".
std::string bar_stretch(uint32_t bar_minutes);

/// The lines of `minutes` in each bar of `bar_minutes` of `scale`, from its start.
std::vector<uint64_t> bar_lines(const std::array<uint64_t, kMinutesPerDay>& minutes,
                                const TimeScale& scale, uint32_t bar_minutes);

/// Places labels in rows so that no two of a row overlap.
class LabelRows {
 public:
  explicit LabelRows(size_t rows) : taken_(rows) {}
  /// The first row where [left, right) is free, now taken; -1 when none is.
  int place(double left, double right);

 private:
  std::vector<std::vector<std::pair<double, double>>> taken_;
};

/// Writes the strip of the whole day, the active hours drawn large with
/// `silences` on them, and the lanes of `lanes` where it is not null.
void write_day_drawing(PageWriter& page, const DayTimeline& timeline,
                       const std::vector<Silence>& silences, const UnitLanes* lanes);

#endif  // GAP_REPORT_PAGE_DAY_DRAWING_H_
