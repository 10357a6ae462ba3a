// Copyright 2026 The gap_report authors.

#include "outputs/record_template.h"

#include <cstring>
#include <utility>

#include "days/day_log.h"
#include "outputs/number_text.h"
#include "scan/milliseconds.h"
#include "scan/report_buffer.h"

namespace {

/// Values to mark the places of a record's values with: their text is plain
/// in every format, and a record's other text is not likely to hold it.
struct Markers {
  int32_t start_ms;
  int32_t end_ms;
  int64_t gap_ms;
  uint64_t line_number;
  std::string_view line;
  std::string_view unit;
  int64_t planned_ms;  ///< gap_ms less it is the unplanned part's marker
};

// Two sets: a field that the writer makes from the values (a stamp with its
// date, say) differs between the records of the two, and the template is
// then not used.
constexpr Markers kMarkers[] = {
    {12 * 3600000 + 34 * 60000 + 56789, 21 * 3600000 + 43 * 60000 + 10987, 918273645546372819,
     192837465564738291, "LineMarker5c0fa9e2", "UnitMarker5c0fa9e2", 371946285019283746},
    {3 * 3600000 + 14 * 60000 + 15926, 5 * 3600000 + 35 * 60000 + 89793, 827364554637281909,
     283746556473829102, "LineMarker7d2e4b81", "UnitMarker7d2e4b81", 461827395028374615},
};

/// The record `writer` writes of `fields_of_log` with the values of `markers`.
std::string marked_record(const SilenceRecord& fields_of_log, const Markers& markers,
                          RecordWriter* writer) {
  SilenceRecord marked = fields_of_log;
  marked.start_ms = markers.start_ms;
  marked.end_ms = markers.end_ms;
  marked.gap_ms = markers.gap_ms;
  marked.start_days_before = 0;
  marked.line_number = markers.line_number;
  marked.ongoing = false;
  marked.write_line = [&markers](RecordWriter* to) { to->log_text(markers.line); };
  if (marked.unit) marked.unit = markers.unit;
  if (marked.planned_ms) marked.planned_ms = markers.planned_ms;
  std::string text;
  writer->capture_next_record(&text);
  write_silence_fields(marked, writer);
  writer->end_record();
  return text;
}

/// The joints of `text` around the texts of `markers`' values, or none
/// where one of those is not there once, in its order. The start and the end
/// come again with their date where the log is of `date`, and with a
/// planned part come it and the unplanned.
std::vector<std::string> joints_of(const std::string& text, const Markers& markers, bool with_unit,
                                   const std::optional<CalendarDay>& date, bool with_planned) {
  std::vector<std::string> values = {
      format_stamp(markers.start_ms), format_stamp(markers.end_ms), std::to_string(markers.gap_ms),
      std::to_string(markers.line_number), std::string(markers.line)};
  if (with_unit) values.emplace_back(markers.unit);
  if (date) {
    values.push_back(iso_date_time(*date, markers.start_ms));
    values.push_back(iso_date_time(*date, markers.end_ms));
  }
  if (with_planned) {
    values.push_back(std::to_string(markers.planned_ms));
    values.push_back(std::to_string(markers.gap_ms - markers.planned_ms));
  }
  std::vector<std::string> joints;
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find(value, from);
    if (at == std::string::npos || text.find(value) != at ||
        text.find(value, at + 1) != std::string::npos) {
      return {};
    }
    joints.push_back(text.substr(from, at - from));
    from = at + value.size();
  }
  joints.push_back(text.substr(from));
  return joints;
}

/// Joints are kept padded to whole steps of this many bytes, and copied a
/// step at a time: a copy of a fixed size takes no call.
constexpr size_t kCopyStep = 16;

/// Writes `time` as ISO 8601 does after its date's prefix, "2026-12-21T",
/// and returns its end.
inline char* put_date_time(const char* date_prefix, const ClockStampText& time, char* out) {
  std::memcpy(out, date_prefix, kIsoDatePrefixText);
  time.write_iso(out + kIsoDatePrefixText);
  return out + kIsoDatePrefixText + kIsoTimeText;
}

/// The first kIsoDatePrefixText bytes of `day`'s date and time, into `prefix`.
void keep_date_prefix(const CalendarDay& day, char* prefix) {
  std::memcpy(prefix, iso_date_time(day, 0).data(), kIsoDatePrefixText);
}

}  // namespace

void SilenceRecordTemplate::make(const SilenceRecord& fields_of_log, RecordWriter* writer) {
  with_unit_ = fields_of_log.unit.has_value();
  with_planned_ = fields_of_log.planned_ms.has_value();
  const std::optional<CalendarDay>& date = fields_of_log.log->date;
  dated_ = date.has_value();
  if (dated_) {
    keep_date_prefix(*date, date_prefix_);
    keep_date_prefix(days_after(*date, -1), day_before_prefix_);
  }
  joint_bytes_.clear();
  joints_.clear();
  const std::vector<std::string> joints =
      joints_of(marked_record(fields_of_log, kMarkers[0], writer), kMarkers[0], with_unit_, date,
                with_planned_);
  usable_ =
      !joints.empty() && joints == joints_of(marked_record(fields_of_log, kMarkers[1], writer),
                                             kMarkers[1], with_unit_, date, with_planned_);
  output_ = writer->record_output();
  last_end_ms_ = -1;
  line_number_digits_ = 0;
  if (!usable_) return;
  for (const std::string& joint : joints)
    add_joint(joint);
  // Each joint's padding, a step past it, the two stamps and the four numbers
  // in the room they are written in, the two dates and times, and what a
  // writer puts around the two values of the log's text.
  room_but_values_ = joint_bytes_.size() + joints_.size() * kCopyStep + 2 * kMaxStampText +
                     4 * (kMaxDecimalDigits + 1) + 2 * (kIsoDatePrefixText + kIsoTimeText) +
                     2 * kMaxLogValueMarks;
}

void SilenceRecordTemplate::add_joint(std::string_view joint) {
  joints_.push_back({joint_bytes_.size(), joint.size()});
  joint_bytes_ += joint;
  // Padded to whole steps, one at least: an empty joint is copied too.
  joint_bytes_.resize(joint_bytes_.size() + kCopyStep - joint.size() % kCopyStep);
}

inline char* SilenceRecordTemplate::put_joint(const char* padded, size_t size, char* out) {
  size_t at = 0;
  do {
    std::memcpy(out + at, padded + at, kCopyStep);
    at += kCopyStep;
  } while (at < size);
  return out + size;
}

inline char* SilenceRecordTemplate::put_start(int32_t start_ms, char* out,
                                              ClockStampText* text) const {
  const auto ms = static_cast<uint32_t>(start_ms);
  if (ms >= kClockStampEndMs) return out + write_stamp(start_ms, out);
  *text = start_ms == last_end_ms_ ? last_end_text_ : clock_stamp_text(ms);
  text->write(out);
  return out + kIsoTimeText;
}

inline char* SilenceRecordTemplate::put_end(int32_t end_ms, char* out, ClockStampText* text) {
  const auto ms = static_cast<uint32_t>(end_ms);
  if (ms >= kClockStampEndMs) {
    last_end_ms_ = -1;
    return out + write_stamp(end_ms, out);
  }
  // Most often in the same second as the last end: its time is kept.
  const uint32_t second = ms / 1000;
  const uint64_t time = last_end_ms_ >= 0 && second == static_cast<uint32_t>(last_end_ms_) / 1000
                            ? last_end_text_.time
                            : clock_time_word(second);
  *text = {time, clock_fraction_word(ms - second * 1000)};
  last_end_ms_ = end_ms;
  last_end_text_ = *text;
  text->write(out);
  return out + kIsoTimeText;
}

inline char* SilenceRecordTemplate::put_line_number(uint64_t line_number, char* out) {
  // Most often the line after the last record's: its last digit counted on
  // in the word, where it is not a 9.
  if (line_number == last_line_number_ + 1 && line_number_digits_ > 0 &&
      (line_number_text_ >> (8 * (line_number_digits_ - 1)) & 0xFF) != '9') {
    line_number_text_ += uint64_t{1} << (8 * (line_number_digits_ - 1));
  } else if (line_number < kDecimalWordEnd) {
    line_number_text_ = decimal_word(static_cast<uint32_t>(line_number), &line_number_digits_);
  } else {
    line_number_digits_ = 0;
    return write_signed_decimal(static_cast<int64_t>(line_number), out);
  }
  last_line_number_ = line_number;
  std::memcpy(out, &line_number_text_, sizeof line_number_text_);
  return out + line_number_digits_;
}

template <typename PutValue>
inline char* SilenceRecordTemplate::fill(const SilenceRecord& record, std::string_view line,
                                         char* at, PutValue put_value) {
  // With a date, the stamps are within the day: their texts are kept for
  // their times.
  ClockStampText start_time = {};
  ClockStampText end_time = {};
  // Where the joints are, read once: the record's bytes might be anywhere.
  const char* const joint_bytes = joint_bytes_.data();
  const Joint* const joints = joints_.data();
  const auto put_joint = [joint_bytes, joints](size_t index, char* out) {
    return SilenceRecordTemplate::put_joint(joint_bytes + joints[index].offset, joints[index].size,
                                            out);
  };
  at = put_joint(0, at);
  at = put_start(record.start_ms, at, &start_time);
  at = put_joint(1, at);
  at = put_end(record.end_ms, at, &end_time);
  at = put_joint(2, at);
  at = write_signed_decimal(record.gap_ms, at);
  at = put_joint(3, at);
  at = put_line_number(record.line_number, at);
  at = put_joint(4, at);
  at = put_value(line, at);
  if (at == nullptr) return nullptr;
  at = put_joint(5, at);
  size_t next = 6;
  if (with_unit_) {
    at = put_value(*record.unit, at);
    if (at == nullptr) return nullptr;
    at = put_joint(next++, at);
  }
  if (dated_) {
    at = put_date_time(record.start_days_before == 0 ? date_prefix_ : day_before_prefix_,
                       start_time, at);
    at = put_joint(next, at);
    at = put_date_time(date_prefix_, end_time, at);
    at = put_joint(next + 1, at);
    next += 2;
  }
  if (with_planned_) {
    at = write_signed_decimal(*record.planned_ms, at);
    at = put_joint(next, at);
    at = write_signed_decimal(record.gap_ms - *record.planned_ms, at);
    at = put_joint(next + 1, at);
  }
  return at;
}

bool SilenceRecordTemplate::write_in_place(const SilenceRecord& record, std::string_view line,
                                           const RecordWriter& writer, bool* written) {
  const size_t values_size = line.size() + (with_unit_ ? record.unit->size() : 0);
  if (output_ == nullptr || room_but_values_ > ReportBuffer::kCapacity ||
      values_size > (ReportBuffer::kCapacity - room_but_values_) / kMaxLogByteText) {
    return false;
  }
  char* end =
      fill(record, line, output_->room_for(room_but_values_ + kMaxLogByteText * values_size),
           [&writer](std::string_view value, char* at) { return writer.put_log_value(value, at); });
  if (end == nullptr) return false;
  output_->commit_to(end);
  *written = !output_->failed();
  return true;
}

bool SilenceRecordTemplate::write(const SilenceRecord& record, std::string_view line,
                                  RecordWriter* writer, bool* written) {
  // A stamp of the day is digits, colons and an apostrophe, which every
  // format takes as they stand; one before midnight starts with a sign. With
  // its date, a stamp within the day is its date's prefix and the time, the
  // start's date that of the day or of the day before.
  if (!usable_ || record.ongoing || record.unit.has_value() != with_unit_ ||
      record.planned_ms.has_value() != with_planned_ || record.start_ms < 0 || record.end_ms < 0 ||
      line.size() >= kHeldRecordText ||
      (dated_ && (record.start_ms >= kMsPerDay || record.end_ms >= kMsPerDay ||
                  record.start_days_before > 1))) {
    return false;
  }
  if (write_in_place(record, line, *writer, written)) return true;
  // The line and the unit as the writer writes them, the rest in room for
  // all but them after each.
  text_.clear();
  char* end = fill(record, line, text_.room_for(room_but_values_),
                   [this, writer](std::string_view value, char* at) {
                     text_.commit_to(at);
                     writer->append_log_value(value, &text_);
                     return text_.room_for(room_but_values_);
                   });
  text_.commit_to(end);
  *written = writer->write_record_text(text_.text());
  return true;
}
