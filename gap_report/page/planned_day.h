// Copyright 2026 The gap_report authors.
//
// What the page of a day shows of its planned quiet periods (--planned):
// the planned stretches of the day with their labels, the longest of the
// planned silences (those whose unplanned part was not above the
// threshold), and the day's availability hour by hour. Gathered while the
// scan runs, in memory bounded as the timeline's is.

#ifndef GAP_REPORT_PAGE_PLANNED_DAY_H_
#define GAP_REPORT_PAGE_PLANNED_DAY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "days/planned_schedule.h"
#include "outputs/day_availability.h"
#include "scan/milliseconds.h"
#include "scan/silence_output.h"

/// A stretch of planned time within the day, in its stamps.
struct PlannedBand {
  int32_t start_ms = 0;  ///< in [0, kMsPerDay)
  int32_t end_ms = 0;    ///< after start_ms, at most kMsPerDay
  /// The label of the period it starts with, as the schedule's file has it.
  std::string label;
};

/// A silence the scan did not report, as it lay mostly in planned time.
struct PlannedSilence {
  /// In the day's stamps; before 0 for one that began in the day before.
  int32_t start_ms = 0;
  int32_t end_ms = 0;
  int32_t length_ms = 0;
  /// Of its length, the part in planned time.
  int32_t planned_ms = 0;
  /// The line that ended it, from 1.
  uint64_t line_number = 0;
};

/// A day's planned time as its page draws it.
class PlannedDay {
 public:
  /// How many planned silences are kept, the longest; the others are only
  /// counted.
  static constexpr size_t kMaxPlannedSilences = 1000;

  /// The day of `planned`, which must outlive the scan (not the page).
  explicit PlannedDay(const DayPlannedTime& planned);

  /// The scan reported a silence from `start_ms` to `end_ms`, `planned_ms`
  /// of it in planned time, as the rule measured it.
  void add_reported_silence(int32_t start_ms, int32_t end_ms, int32_t planned_ms) {
    availability_.add_silence(start_ms, end_ms, planned_ms);
  }
  /// The scan found a planned silence.
  void add_planned_silence(const ReportedSilence& silence);

  /// The day's planned stretches, in order.
  const std::vector<PlannedBand>& bands() const { return bands_; }
  /// Every planned silence, kept or not.
  uint64_t planned_silence_count() const { return planned_silence_count_; }
  /// The kept planned silences, longest first; of equal lengths the earlier
  /// first.
  std::vector<PlannedSilence> longest_planned_silences() const;
  /// The day's availability, hour by hour, with the lines of `minutes`, the
  /// lines per minute of the day.
  DayAvailability availability(const std::array<uint64_t, kMsPerDay / kMsPerMinute>& minutes) const;

 private:
  static bool ranks_before(const PlannedSilence& a, const PlannedSilence& b) {
    if (a.length_ms != b.length_ms) return a.length_ms > b.length_ms;
    return a.line_number < b.line_number;
  }

  std::vector<PlannedBand> bands_;
  /// The reported silences' unplanned parts; its lines are added by
  /// availability().
  DayAvailability availability_;
  /// A heap whose top is the kept planned silence that ranks last.
  std::vector<PlannedSilence> planned_silences_;
  uint64_t planned_silence_count_ = 0;
};

#endif  // GAP_REPORT_PAGE_PLANNED_DAY_H_
