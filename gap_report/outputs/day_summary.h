// Copyright 2026 The gap_report authors.
//
// What --summary writes of each day instead of its silences: how many lines
// were read, how many silences lay above the threshold and how long they
// lasted together, the longest, the first and last stamps, and the share of
// the day that was silent; and the same for all the days together.

#ifndef GAP_REPORT_OUTPUTS_DAY_SUMMARY_H_
#define GAP_REPORT_OUTPUTS_DAY_SUMMARY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RecordWriter;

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
  /// The line last added ended a silence above the threshold, of `gap_ms`,
  /// from the stamp `start_ms` (in the day before, across midnight) to `end_ms`.
  void add_silence(int32_t start_ms, int32_t end_ms, int64_t gap_ms);
  /// Adds up another day's figures after these, for the total.
  void add(const DaySummary& day);

  uint64_t lines() const { return lines_; }
  uint64_t silences() const { return silences_; }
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
  /// The silent time over the time of the days, in millionths.
  int64_t silent_share_millionths() const;

 private:
  uint64_t lines_ = 0;
  uint64_t silences_ = 0;
  int64_t silent_ms_ = 0;
  int64_t longest_ms_ = 0;
  int32_t longest_start_ms_ = 0;
  int32_t longest_end_ms_ = 0;
  bool has_stamps_ = false;
  int32_t first_ms_ = 0;
  int32_t last_ms_ = 0;
  uint64_t days_;
};

/// A summary as a record of the kind `type` ("summary" for a day, "total"),
/// its day told by `day_code` and `iso_date` (null where empty). The caller
/// ends the record, after any field of its own.
void write_summary_record(std::string_view type, std::string_view day_code,
                          std::string_view iso_date, const DaySummary& summary,
                          RecordWriter* writer);

/// The silent share as a percentage with two decimals: "2.96%".
std::string silent_percent(const DaySummary& summary);

/// The names of the fields write_summary_record() writes, for a CSV header;
/// with `per_unit`, unit and ongoing after them, which the records of
/// --summary --per-unit add.
std::vector<std::string> summary_field_names(bool per_unit = false);

/// The text form: an aligned table, a heading row, one row a day, the total
/// last. Each row is made as its day ends, in columns of fixed width, so that
/// the table takes no memory that grows with the days; the day or log comes
/// last, where a long name of a log moves nothing.
std::string summary_table_heading();
std::string summary_table_row(std::string_view iso_date, std::string_view label,
                              const DaySummary& summary);

#endif  // GAP_REPORT_OUTPUTS_DAY_SUMMARY_H_
