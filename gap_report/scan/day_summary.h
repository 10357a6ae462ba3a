// Copyright 2026 The gap_report authors.
//
// The figures of a day's scan that --summary writes instead of its silences:
// how many lines were read, how many silences lay above the threshold and how
// long they lasted together, the longest, the first and last stamps, and the
// share of the day that was silent; and the same for all the days together.

#ifndef GAP_REPORT_SCAN_DAY_SUMMARY_H_
#define GAP_REPORT_SCAN_DAY_SUMMARY_H_

#include <cstdint>

/// The figures of one day, or of several added up. Told of each line and
/// each reported silence as the scan goes.
class DaySummary {
 public:
  /// The figures of one day; DaySummary(0) starts a total.
  explicit DaySummary(uint64_t days = 1) : days_(days) {}

  /// A line has been read; `held_time` when it gave the whole time.
  void add_line(int32_t stamp_ms, bool held_time) {
    ++lines_;
    if (!held_time) return;
    if (!has_stamps_) first_ms_ = stamp_ms;
    has_stamps_ = true;
    last_ms_ = stamp_ms;
  }
  /// Adds `lines` lines counted elsewhere (each unit's, beside its stamp),
  /// the first and the last of them that held a time at `first_ms` and
  /// `last_ms` where `has_stamps`.
  void add_counted_lines(uint64_t lines, bool has_stamps, int32_t first_ms, int32_t last_ms) {
    lines_ += lines;
    if (!has_stamps) return;
    if (!has_stamps_) first_ms_ = first_ms;
    has_stamps_ = true;
    last_ms_ = last_ms;
  }
  /// Adds the figures of `silences` silences counted elsewhere (each unit's,
  /// apart from its lines), `planned_silences` planned ones besides, as
  /// add_silence() and add_planned_silence() would have made them.
  void add_counted_silences(uint64_t silences, uint64_t planned_silences, int64_t silent_ms,
                            int64_t longest_ms, int32_t longest_start_ms, int32_t longest_end_ms);
  /// The line last added ended a silence above the threshold, of `gap_ms`,
  /// from the stamp `start_ms` (in the day before, across midnight) to `end_ms`.
  /// The silence counts here, and is the longest if it is, whole; its time
  /// adds to silent_ms() only as far as it lies within this day, from its
  /// midnight to the next. The part before midnight is in no day's figures:
  /// the days before had theirs written before it was known to be a silence.
  void add_silence(int32_t start_ms, int32_t end_ms, int64_t gap_ms);
  /// The line last added ended a planned silence (--planned): above the
  /// threshold, its part outside planned time not. Not reported, it is
  /// counted apart.
  void add_planned_silence() { ++planned_silences_; }
  /// The part within its day, [00:00, 24:00), of a silence of `gap_ms` that
  /// ended at `end_ms`.
  static int64_t within_day_ms(int32_t end_ms, int64_t gap_ms);
  /// Adds up another day's figures after these, for the total.
  void add(const DaySummary& day);

  uint64_t lines() const { return lines_; }
  uint64_t silences() const { return silences_; }
  uint64_t planned_silences() const { return planned_silences_; }
  /// The silent time within the days, which is at most the days' time.
  int64_t silent_ms() const { return silent_ms_; }
  /// 0 when there is no silence.
  int64_t longest_ms() const { return longest_ms_; }
  int32_t longest_start_ms() const { return longest_start_ms_; }
  int32_t longest_end_ms() const { return longest_end_ms_; }
  /// Whether any line held a time: first_ms() and last_ms() tell something.
  bool has_stamps() const { return has_stamps_; }
  int32_t first_ms() const { return first_ms_; }
  int32_t last_ms() const { return last_ms_; }
  /// How many days these figures cover: 1, or the total's count.
  uint64_t days() const { return days_; }
  /// The decimals of silent_share_millionths().
  static constexpr int kShareDecimals = 6;
  /// The silent time over the time of the days, in millionths.
  int64_t silent_share_millionths() const;

 private:
  uint64_t lines_ = 0;
  uint64_t silences_ = 0;
  uint64_t planned_silences_ = 0;
  int64_t silent_ms_ = 0;
  int64_t longest_ms_ = 0;
  int32_t longest_start_ms_ = 0;
  int32_t longest_end_ms_ = 0;
  bool has_stamps_ = false;
  int32_t first_ms_ = 0;
  int32_t last_ms_ = 0;
  uint64_t days_;
};

#endif  // GAP_REPORT_SCAN_DAY_SUMMARY_H_
