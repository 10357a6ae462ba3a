// Copyright 2026 The gap_report authors.
//
// The records of one log's silences at the speed of the text report. They
// are the same text but for a few values: the stamps, the length, the line's
// number, the line and its unit, the stamps again with their date, and with
// --planned the planned part and the unplanned. That
// date is the log's, or for a start across midnight the day before's: the
// template keeps both, and the record says which. The writer is asked once
// for a record whose values are markers, and the text between the markers is
// kept; each record is then those joints and its values, written in place in
// the report's buffer, the writer putting the line and the unit there itself
// (RecordWriter::put_log_value()). Where it does not (CSV's line with a
// quote, say), the record is put together in a buffer of its own, the writer
// appending them, and handed on. A record whose stamps the template does not
// write (one outside the day, say) is written field by field instead, as is
// every record where the markers cannot be told apart from the rest.

#ifndef GAP_REPORT_OUTPUTS_RECORD_TEMPLATE_H_
#define GAP_REPORT_OUTPUTS_RECORD_TEMPLATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/number_text.h"
#include "outputs/record_writer.h"
#include "outputs/silence_record.h"

/// The text of a silence's record as joints around its values.
class SilenceRecordTemplate {
 public:
  /// Asks `writer` for the record of a silence of `log` (with a unit or not),
  /// keeping what lies between its values. `writer` must be the one the
  /// records are then written through.
  void make(const SilenceRecord& fields_of_log, RecordWriter* writer);

  /// Whether make() found each value's place: else write() always declines.
  bool usable() const { return usable_; }

  /// Writes `record`, whose line is `line` (its bytes without the line
  /// end), whole through the writer make() was given, and returns true with
  /// `*written` saying whether the output took it. Returns false, writing
  /// nothing, where a value would not be written as it stands.
  bool write(const SilenceRecord& record, std::string_view line, RecordWriter* writer,
             bool* written);

 private:
  /// A joint's place in joint_bytes_ and its size.
  struct Joint {
    size_t offset;
    size_t size;
  };
  /// Keeps `joint` as the next joint, padded for put_joint().
  void add_joint(std::string_view joint);
  /// Copies the joint of `size` bytes at `padded`, padding and all, to `out`
  /// and returns its end.
  static char* put_joint(const char* padded, size_t size, char* out);
  /// Writes `record` from `at` on, its line `line` and its unit put by
  /// `put_value(value, at)`, which returns the value's end, or null where it
  /// declines; returns the record's end, or null where it declined.
  template <typename PutValue>
  char* fill(const SilenceRecord& record, std::string_view line, char* at, PutValue put_value);
  /// Write the start and the end, and return their end; a stamp within 100
  /// hours is kept in `*text` too, the start copied where it is the last end.
  char* put_start(int32_t start_ms, char* out, ClockStampText* text) const;
  char* put_end(int32_t end_ms, char* out, ClockStampText* text);
  /// Writes the line's number, counted on from the last record's where it
  /// is the next, and returns its end.
  char* put_line_number(uint64_t line_number, char* out);
  /// Writes `record` in place, in the output's own buffer, where `writer`
  /// puts its line and unit there (RecordWriter::put_log_value()); false
  /// where it does not, or they are too long.
  bool write_in_place(const SilenceRecord& record, std::string_view line,
                      const RecordWriter& writer, bool* written);

  bool usable_ = false;
  bool with_unit_ = false;
  /// The records end with the planned part and the unplanned (--planned).
  bool with_planned_ = false;
  /// The log has a date: start_at and end_at are the date's prefix
  /// ("2026-12-21T") and the time, the start's perhaps the day before's.
  bool dated_ = false;
  char date_prefix_[kIsoDatePrefixText] = {};
  char day_before_prefix_[kIsoDatePrefixText] = {};

  /// The text before the start, after it, after the end, the length, the
  /// line's number, the line, with a unit the unit, with a date the start
  /// and the end with theirs, and with a planned part it and the unplanned;
  /// each padded to whole copy steps.
  std::string joint_bytes_;
  std::vector<Joint> joints_;
  /// Room enough for a record but for its line and its unit.
  size_t room_but_values_ = 0;
  /// The writer's output, where a record may be written in place.
  ReportBuffer* output_ = nullptr;
  RecordText text_;

  /// The last record's end and its text, where the next one's silence most
  /// often starts; -1 for none.
  int32_t last_end_ms_ = -1;
  ClockStampText last_end_text_ = {};
  /// The last record's line number and its text, in the first
  /// `line_number_digits_` bytes of a word; no digits for none.
  uint64_t last_line_number_ = 0;
  uint64_t line_number_text_ = 0;
  int line_number_digits_ = 0;
};

#endif  // GAP_REPORT_OUTPUTS_RECORD_TEMPLATE_H_
