// Copyright 2026 The gap_report authors.
//
// The numbers behind the picture of a day's log: how many lines fell in each
// minute, and the longest of the silences that the scan reported. Gathered
// line by line while the scan runs, in memory that does not grow with the log.

#ifndef GAP_REPORT_PAGE_DAY_TIMELINE_H_
#define GAP_REPORT_PAGE_DAY_TIMELINE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/planned_day.h"
#include "scan/gap_rule.h"
#include "scan/milliseconds.h"
#include "scan/scan_observer.h"

inline constexpr size_t kMinutesPerDay = kMsPerDay / kMsPerMinute;

/// Whether `stamp_ms` is a time of the day (a wrapped or over-large hour is not).
inline bool is_within_day(int32_t stamp_ms) {
  return static_cast<uint32_t>(stamp_ms) < static_cast<uint32_t>(kMsPerDay);
}

/// A silence the scan reported: the stamps of the line before it and of the
/// line that ended it.
struct Silence {
  int32_t start_ms = 0;
  int32_t end_ms = 0;
  /// end_ms minus start_ms, wrapping in 32 bits as the scan measures it.
  int32_t length_ms = 0;
  /// Which line of the log ended it, from 1.
  uint64_t line_number = 0;
  /// The start of that line, without its line feed, at most
  /// DayTimeline::kShownLineBytes bytes.
  std::string line;
  /// The line holds more than `line`.
  bool line_cut = false;
  /// With --per-unit, the number of the unit whose silence it was
  /// (unit_table.h); else kNoUnit.
  uint32_t unit = kNoUnit;
  static constexpr uint32_t kNoUnit = UINT32_MAX;

  /// Both ends lie within the day, so the silence can be drawn on it.
  bool is_within_day() const { return ::is_within_day(start_ms) && ::is_within_day(end_ms); }
};

/// Gathers, line by line, what the page of a day shows.
///
/// Every line read is one of: a line that held a time within the day (counted
/// in its minute), one that held a time outside it, or one that held no time.
/// A line holds a time when its parse supplied the whole of it, hours to
/// milliseconds.
///
/// It is told of every line of the log, so the usual line costs it a compare
/// and a count: the lines are taken in runs that fall in one minute (or in a
/// minute's stretch of the stamps outside the day), and a run is added up
/// when the next one begins.
class DayTimeline {
 public:
  /// How many silences are kept, the longest; the others are only counted.
  static constexpr size_t kMaxSilences = 1000;
  /// How much of the line that ended a silence is kept.
  static constexpr size_t kShownLineBytes = 240;

  /// The stamps of a run span a minute.
  static constexpr uint32_t kRunSpanMs = kMsPerMinute;
  /// The run of lines being counted: lines that held a time, one after
  /// another but for lines without one, whose stamps fall in one stretch of a
  /// minute, [start_ms, start_ms + kRunSpanMs) in the stamps' unsigned order, which
  /// lies within the day or wholly outside it.
  struct Run {
    uint32_t start_ms = 0;
    uint64_t lines = 0;

    bool takes(int32_t stamp_ms, bool held_time) const {
      return held_time && static_cast<uint32_t>(stamp_ms) - start_ms < kRunSpanMs;
    }
  };

  DayTimeline() { silences_.reserve(kMaxSilences); }

  /// A line has been read and parsed; `stamp_ms` is the stamp the scan gave it.
  void add_line(int32_t stamp_ms, bool held_time) {
    if (run_.takes(stamp_ms, held_time)) {
      ++run_.lines;
      return;
    }
    add_line_to_new_run(stamp_ms, held_time);
  }

  /// Where the current run starts: a line that held a time stamped within
  /// kRunSpanMs from there joins it, which add_lines_to_run() may tell in one.
  uint32_t run_start_ms() const { return run_.start_ms; }
  void add_lines_to_run(uint64_t count) { run_.lines += count; }

  /// The line last added ended a silence that the scan reported, from the
  /// line stamped `start_ms` to it, stamped `end_ms`. `line` is its text or
  /// the start of it; `more_follows` when the line goes on past `line`.
  void add_silence(int32_t start_ms, int32_t end_ms, std::string_view line, bool more_follows) {
    add_silence_of_line(lines_read(), start_ms, end_ms, line, more_follows);
  }
  /// The same for the line numbered `line_number` (from 1), which lines not
  /// yet added may come before; with --per-unit, the silence of the unit
  /// numbered `unit`.
  void add_silence_of_line(uint64_t line_number, int32_t start_ms, int32_t end_ms,
                           std::string_view line, bool more_follows,
                           uint32_t unit = Silence::kNoUnit) {
    const int32_t length_ms = GapRule::gap_ms(start_ms, end_ms);
    if (!keeps(length_ms)) {
      ++short_silences_.count;
      return;
    }
    ++kept_silence_count_;
    keep_silence(line_number, start_ms, end_ms, length_ms, line, more_follows, unit);
  }
  /// Whether a silence of `length_ms` would be kept. Once a thousand are
  /// kept, most are no longer than the shortest of them (of equal ones the
  /// earlier stays).
  bool keeps(int32_t length_ms) const { return length_ms > short_silences_.longest_ms; }
  /// The silences keeps() turns away, which a scan may count itself.
  ScanObserver::CountedSilences* short_silences() { return &short_silences_; }

  uint64_t lines_read() const { return lines_before_run_ + run_.lines; }
  uint64_t lines_without_time() const { return lines_in(kWithoutTime); }
  /// Lines whose time lies outside the day: left off the minutes.
  uint64_t lines_outside_day() const { return lines_in(kOutsideDay); }
  /// Lines that held a time within the day, by the minute of their stamp.
  std::array<uint64_t, kMinutesPerDay> lines_per_minute() const;

  /// Every silence reported, kept or not.
  uint64_t silence_count() const { return kept_silence_count_ + short_silences_.count; }
  /// The silences reported but not kept.
  uint64_t silences_left_out() const { return silence_count() - silences_.size(); }
  /// The kept silences, longest first; of equal lengths the earlier first.
  std::vector<Silence> longest_silences() const;

  /// With --planned, the page shows the day's planned time, `planned`.
  void plan(const DayPlannedTime& planned) { planned_.emplace(planned); }
  /// The day's planned time; null without --planned.
  PlannedDay* planned() { return planned_ ? &*planned_ : nullptr; }
  const PlannedDay* planned() const { return planned_ ? &*planned_ : nullptr; }

 private:
  /// Where lines are counted: the minutes of the day, then these two.
  static constexpr uint32_t kOutsideDay = kMinutesPerDay;
  static constexpr uint32_t kWithoutTime = kMinutesPerDay + 1;

  void add_line_to_new_run(int32_t stamp_ms, bool held_time);
  void keep_silence(uint64_t line_number, int32_t start_ms, int32_t end_ms, int32_t length_ms,
                    std::string_view line, bool more_follows, uint32_t unit);
  uint64_t lines_in(uint32_t count) const {
    return lines_by_count_[count] + (count == run_count_ ? run_.lines : 0);
  }

  /// Whether `a` ranks before `b`: longer, or as long and earlier.
  static bool ranks_before(const Silence& a, const Silence& b) {
    if (a.length_ms != b.length_ms) return a.length_ms > b.length_ms;
    return a.line_number < b.line_number;
  }

  /// The lines of the runs before the current one, by where they count.
  std::array<uint64_t, kMinutesPerDay + 2> lines_by_count_ = {};
  uint64_t lines_before_run_ = 0;
  /// The current run, and where its lines count: at first, none of the
  /// first minute.
  Run run_;
  uint32_t run_count_ = 0;

  /// The silences that keeps() let in, kept still or not.
  uint64_t kept_silence_count_ = 0;
  /// A heap whose top is the kept silence that ranks last, the first to go.
  std::vector<Silence> silences_;
  /// The shortest kept's length once kMaxSilences are kept (below any
  /// length until then), and the silences no longer than it.
  ScanObserver::CountedSilences short_silences_;
  std::optional<PlannedDay> planned_;
};

#endif  // GAP_REPORT_PAGE_DAY_TIMELINE_H_
