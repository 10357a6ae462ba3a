// Copyright 2026 The gap_report authors.
//
// The numbers behind the picture of a day's log: how many lines fell in each
// minute, and the longest of the silences that the scan reported. Gathered
// line by line while the scan runs, in memory that does not grow with the log.

#ifndef GAP_REPORT_DAY_TIMELINE_H_
#define GAP_REPORT_DAY_TIMELINE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Milliseconds in a day: a stamp of the day lies in [0, kDayMs).
inline constexpr int32_t kDayMs = 24 * 60 * 60 * 1000;
inline constexpr size_t kMinutesPerDay = 24 * 60;

/// Whether `stamp_ms` is a time of the day (a wrapped or over-large hour is not).
inline bool is_within_day(int32_t stamp_ms) {
  return static_cast<uint32_t>(stamp_ms) < static_cast<uint32_t>(kDayMs);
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

  /// Both ends lie within the day, so the silence can be drawn on it.
  bool is_within_day() const { return ::is_within_day(start_ms) && ::is_within_day(end_ms); }
};

/// Gathers, line by line, what the page of a day shows.
///
/// Every line read is one of: a line that held a time within the day (counted
/// in its minute), one that held a time outside it, or one that held no time.
/// A line holds a time when its parse supplied the whole of it, hours to
/// milliseconds.
class DayTimeline {
 public:
  /// How many silences are kept, the longest; the others are only counted.
  static constexpr size_t kMaxSilences = 1000;
  /// How much of the line that ended a silence is kept.
  static constexpr size_t kShownLineBytes = 240;

  DayTimeline() { silences_.reserve(kMaxSilences); }

  /// A line has been read and parsed; `stamp_ms` is the stamp the scan gave it.
  void add_line(int32_t stamp_ms, bool held_time) {
    ++lines_read_;
    if (!held_time) {
      ++lines_without_time_;
    } else if (::is_within_day(stamp_ms)) {
      ++lines_per_minute_[static_cast<uint32_t>(stamp_ms) / 60000u];
    } else {
      ++lines_outside_day_;
    }
  }

  /// The line last added ended a silence that the scan reported, from the
  /// line stamped `start_ms` to it, stamped `end_ms`. `line` is its text or
  /// the start of it; `more_follows` when the line goes on past `line`.
  void add_silence(int32_t start_ms, int32_t end_ms, std::string_view line, bool more_follows);

  uint64_t lines_read() const { return lines_read_; }
  uint64_t lines_without_time() const { return lines_without_time_; }
  /// Lines whose time lies outside the day: left off the minutes.
  uint64_t lines_outside_day() const { return lines_outside_day_; }
  /// Lines that held a time within the day, by the minute of their stamp.
  const std::array<uint64_t, kMinutesPerDay>& lines_per_minute() const { return lines_per_minute_; }

  /// Every silence reported, kept or not.
  uint64_t silence_count() const { return silence_count_; }
  /// The silences reported but not kept.
  uint64_t silences_left_out() const { return silence_count_ - silences_.size(); }
  /// The kept silences, longest first; of equal lengths the earlier first.
  std::vector<Silence> longest_silences() const;

 private:
  /// Whether `a` ranks before `b`: longer, or as long and earlier.
  static bool ranks_before(const Silence& a, const Silence& b) {
    if (a.length_ms != b.length_ms) return a.length_ms > b.length_ms;
    return a.line_number < b.line_number;
  }

  uint64_t lines_read_ = 0;
  uint64_t lines_without_time_ = 0;
  uint64_t lines_outside_day_ = 0;
  std::array<uint64_t, kMinutesPerDay> lines_per_minute_ = {};
  uint64_t silence_count_ = 0;
  /// A heap whose top is the kept silence that ranks last, the first to go.
  std::vector<Silence> silences_;
};

#endif  // GAP_REPORT_DAY_TIMELINE_H_
