// Copyright 2026 The gap_report authors.
//
// Planned quiet periods (--planned FILE): a small text file, one period a
// line, `#` starting a comment:
//
//   # planned quiet periods
//   daily        12:00-12:45    lunch
//   mon-fri      21:55-22:10    shift change
//   sat,sun      00:00-24:00    weekend
//   2026-12-24   18:00-24:00    Christmas Eve
//   2026-12-25   all day        Christmas Day
//   2027-01-04   08:00-2027-01-05 06:00   maintenance
//
// The days a period is on: `daily`, weekday names (mon to sun), ranges of
// them (mon-fri, fri-mon) and lists of both (sat,sun), or an ISO date. Its
// span: HH:MM-HH:MM (24:00 allowed as an end), `all day`, or HH:MM to a date
// and time, YYYY-MM-DD HH:MM. A span that ends before it starts runs into
// the next day (22:00-06:00). The rest of the line is the period's label.
//
// Time here is the equipment's: milliseconds since 2000-01-01 00:00, the
// days of the logs without any time zone (calendar.h).

#ifndef GAP_REPORT_DAYS_PLANNED_SCHEDULE_H_
#define GAP_REPORT_DAYS_PLANNED_SCHEDULE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "days/calendar.h"
#include "scan/planned_time.h"

/// The longest line a schedule may have, in bytes (its line end aside), and
/// the most periods it may hold: more is refused, which bounds its memory.
inline constexpr size_t kMaxPlannedLineBytes = 256;
inline constexpr size_t kMaxPlannedPeriods = 10000;
/// The longest window the schedule's own queries measure exactly, in days:
/// beyond it they see only its first 400 days (the scan's windows are at
/// most 25 days, the span of a 32-bit stamp).
inline constexpr int64_t kMaxPlannedWindowDays = 400;

/// One line of a schedule.
struct PlannedPeriod {
  enum class Days { kDaily, kWeekdays, kDate };
  Days days = Days::kDaily;
  /// With kWeekdays, the days it is on: bit 0 Monday to bit 6 Sunday.
  uint8_t weekdays = 0;
  /// With kDate, its day_number().
  int32_t date = 0;
  /// Where it starts in each day it is on, in [0, kMsPerDay).
  int32_t start_ms = 0;
  /// How long it lasts: above 0, beyond the day's end for a period that runs
  /// into the next day or to another date.
  int64_t length_ms = 0;
  std::string label;
  /// Its line in the file, from 1.
  int line_number = 0;
};

/// A stretch of planned time: one period's, or several overlapping ones'
/// merged.
struct PlannedStretch {
  int64_t start_ms = 0;  ///< since 2000-01-01 00:00
  int64_t end_ms = 0;    ///< after start_ms
  /// The period of the stretch's start (of several, the first in the file).
  const PlannedPeriod* period = nullptr;
};

/// The planned quiet periods of a run.
class PlannedSchedule {
 public:
  /// An empty schedule: nothing is planned.
  PlannedSchedule() = default;

  /// Reads the schedule `text` of the file `file_name`. Empty on a line that
  /// does not parse, with `*error` naming the file, the line number and what
  /// was expected, on one line with no line feed:
  ///   "planned.txt:3: expected HH:MM-HH:MM, 'all day' or HH:MM-YYYY-MM-DD HH:MM after 'mon-fri'"
  /// Blank lines and comments are skipped; lines may end in CR LF and the
  /// text may start with UTF-8's byte-order mark. A line over
  /// kMaxPlannedLineBytes, or a period past kMaxPlannedPeriods, is refused.
  static std::optional<PlannedSchedule> parse(std::string_view text, std::string_view file_name,
                                              std::string* error);

  const std::vector<PlannedPeriod>& periods() const { return periods_; }
  bool empty() const { return periods_.empty(); }

  /// The planned stretches that overlap [from_ms, to_ms), overlapping ones
  /// merged, each cut to the window, in order.
  std::vector<PlannedStretch> stretches_within(int64_t from_ms, int64_t to_ms) const;
  /// The planned milliseconds within [from_ms, to_ms).
  int64_t planned_ms_within(int64_t from_ms, int64_t to_ms) const;
  /// The period in force at `at_ms` (of several, the first in the file);
  /// null when none is.
  const PlannedPeriod* period_at(int64_t at_ms) const;

 private:
  std::vector<PlannedPeriod> periods_;
};

/// Milliseconds since 2000-01-01 00:00 of `stamp_ms` in `day`.
inline int64_t schedule_time_of(const CalendarDay& day, int64_t stamp_ms) {
  return int64_t{day_number(day)} * 86400000 + stamp_ms;
}

/// A schedule as one day's scan asks it: in that day's stamps. A log with no
/// day (--log FILE whose name tells none, standard input) is on no date and
/// no weekday: only the daily periods apply to it.
class DayPlannedTime : public PlannedTime {
 public:
  /// Keeps `schedule`, which must outlive it, and its stretches near `day`.
  DayPlannedTime(const PlannedSchedule& schedule, std::optional<CalendarDay> day);
  int64_t planned_ms_within(int64_t from_ms, int64_t to_ms) const override;
  /// The day's planned stretches within [from_ms, to_ms), in its stamps.
  std::vector<PlannedStretch> stretches_within(int64_t from_ms, int64_t to_ms) const;
  /// The period in force at `stamp_ms`, or null.
  const PlannedPeriod* period_at(int64_t stamp_ms) const;

 private:
  /// planned_ms_within() beyond the last question's stretch.
  int64_t planned_ms_further(int64_t from_ms, int64_t to_ms) const;
  /// Keeps stretch `index` (or the window's end) for the next question.
  void remember_nearest(size_t index) const;

  // The day's stretches from a day before to a day after, sorted with their
  // running sums, answer most questions without the schedule.
  const std::vector<PlannedPeriod>* periods_;
  int64_t day_start_ms_ = 0;               // the day's midnight, in the schedule's time
  bool daily_only_ = false;                // a log with no day
  std::vector<PlannedStretch> stretches_;  // in the day's stamps
  std::vector<int64_t> planned_before_;    // the planned ms before each stretch
  // The last question's stretch: from a stamp in [from_low_ms, end_ms) to
  // one up to to_high_ms, its planned time is its overlap with the stretch
  // [start_ms, end_ms) (none where that is empty: after the last stretch).
  struct Nearest {
    int64_t from_low_ms = 0;
    int64_t start_ms = 0;
    int64_t end_ms = 0;
    int64_t to_high_ms = 0;
  };
  mutable Nearest nearest_;
};

#endif  // GAP_REPORT_DAYS_PLANNED_SCHEDULE_H_
