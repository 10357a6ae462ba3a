// Copyright 2026 The gap_report authors.
//
// A day's timeline with planned time, as a scan with --planned gathers it:
// the schedule of a text, the day's planned time on a date, and a timeline
// told of lines, reported silences and planned silences.

#ifndef GAP_REPORT_TESTS_PLANNED_DAY_FIXTURE_H_
#define GAP_REPORT_TESTS_PLANNED_DAY_FIXTURE_H_

#include <cstdint>
#include <stdexcept>
#include <string>

#include "days/calendar.h"
#include "days/planned_schedule.h"
#include "page/day_timeline.h"
#include "scan/gap_rule.h"
#include "scan/silence_output.h"

inline constexpr int32_t kMinuteMs = 60000;
inline constexpr int32_t kHourMs = 3600000;

/// The schedule of `text`; throws where it does not parse.
inline PlannedSchedule schedule_of(const std::string& text) {
  std::string error;
  std::optional<PlannedSchedule> schedule = PlannedSchedule::parse(text, "planned.txt", &error);
  if (!schedule) throw std::runtime_error(error);
  return *schedule;
}

/// The silence from `start_ms` to `end_ms`, `planned_ms` of it planned, as
/// the scan tells it; its line is none.
inline ReportedSilence silence_of(int32_t start_ms, int32_t end_ms, int32_t planned_ms,
                                  uint64_t line_number) {
  ReportedSilence silence{GapRule::gap_ms(start_ms, end_ms),
                          start_ms,
                          end_ms,
                          line_number,
                          nullptr,
                          nullptr,
                          nullptr,
                          {}};
  silence.planned_ms = planned_ms;
  return silence;
}

/// A day on `date` with the planned periods of `schedule_text`.
class PlannedDayFixture {
 public:
  PlannedDayFixture(const std::string& schedule_text, CalendarDay date)
      : schedule_(schedule_of(schedule_text)), planned_time_(schedule_, date) {
    timeline_.plan(planned_time_);
  }
  PlannedDayFixture(const PlannedDayFixture&) = delete;
  PlannedDayFixture& operator=(const PlannedDayFixture&) = delete;

  /// A line stamped `stamp_ms` that held its time.
  void line(int32_t stamp_ms) {
    timeline_.add_line(stamp_ms, true);
    ++lines_;
  }
  /// A line stamped `end_ms` that ended a silence from `start_ms` that was
  /// reported.
  void reported(int32_t start_ms, int32_t end_ms) {
    line(end_ms);
    timeline_.add_silence(start_ms, end_ms, "EQP RUN\n", false);
    timeline_.planned()->add_reported_silence(start_ms, end_ms, planned_part_ms(start_ms, end_ms));
  }
  /// A line stamped `end_ms` that ended a planned silence from `start_ms`.
  void planned(int32_t start_ms, int32_t end_ms) {
    line(end_ms);
    timeline_.planned()->add_planned_silence(
        silence_of(start_ms, end_ms, planned_part_ms(start_ms, end_ms), lines_));
  }

  const DayTimeline& timeline() const { return timeline_; }
  const DayPlannedTime& planned_time() const { return planned_time_; }

 private:
  /// The planned part of the silence from `start_ms` to `end_ms`, as the
  /// scan's rule measures it.
  int32_t planned_part_ms(int32_t start_ms, int32_t end_ms) const {
    return static_cast<int32_t>(planned_time_.planned_ms_within(start_ms, end_ms));
  }

  PlannedSchedule schedule_;
  DayPlannedTime planned_time_;
  DayTimeline timeline_;
  uint64_t lines_ = 0;
};

#endif  // GAP_REPORT_TESTS_PLANNED_DAY_FIXTURE_H_
