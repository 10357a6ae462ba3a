// Copyright 2026 The gap_report authors.

#include "outputs/record_template.h"

#include <cstring>
#include <utility>

#include "days/day_log.h"
#include "outputs/number_text.h"
#include "scan/milliseconds.h"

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
/// come again with their date where the log is of `date`.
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

/// Copies the joint `text`, padded, to `out` and returns its end.
inline char* put_joint(const std::string& padded, size_t size, char* out) {
  for (size_t at = 0; at < size; at += kCopyStep)
    std::memcpy(out + at, padded.data() + at, kCopyStep);
  return out + size;
}

/// Keeps the time of the stamp "06:07:13'455" at `stamp` as ISO 8601 writes
/// it, "06:07:13.455", in `time`.
inline void keep_iso_time(const char* stamp, char* time) {
  std::memcpy(time, stamp, kIsoTimeText);
  time[8] = '.';
}

/// Writes `time` (kIsoTimeText bytes) after its date's prefix, "2026-12-21T",
/// and returns its end.
inline char* put_date_time(const char* date_prefix, const char* time, char* out) {
  std::memcpy(out, date_prefix, kIsoDatePrefixText);
  std::memcpy(out + kIsoDatePrefixText, time, kIsoTimeText);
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
  joints_.clear();
  joint_sizes_.clear();
  joints_size_ = 0;
  const std::vector<std::string> joints =
      joints_of(marked_record(fields_of_log, kMarkers[0], writer), kMarkers[0], with_unit_, date,
                with_planned_);
  usable_ =
      !joints.empty() && joints == joints_of(marked_record(fields_of_log, kMarkers[1], writer),
                                             kMarkers[1], with_unit_, date, with_planned_);
  if (!usable_) return;
  for (const std::string& joint : joints)
    add_joint(joint);
}

void SilenceRecordTemplate::add_joint(std::string_view joint) {
  std::string padded(joint);
  padded.resize((joint.size() + kCopyStep - 1) / kCopyStep * kCopyStep + kCopyStep);
  joints_.push_back(std::move(padded));
  joint_sizes_.push_back(joint.size());
  joints_size_ += joint.size() + kCopyStep;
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
  text_.clear();
  // The joints, the stamps and the numbers in place; the line and the unit
  // as the writer writes them.
  char* at =
      text_.room_for(joints_size_ + kCopyStep + 2 * kMaxStampText + 2 * (kMaxDecimalDigits + 1));
  at = put_joint(joints_[0], joint_sizes_[0], at);
  // With a date, a stamp within the day is kIsoTimeText bytes, its time the
  // same but for the mark before the milliseconds: kept for later.
  char start_time[kIsoTimeText];
  char end_time[kIsoTimeText];
  at += write_stamp(record.start_ms, at);
  if (dated_) keep_iso_time(at - kIsoTimeText, start_time);
  at = put_joint(joints_[1], joint_sizes_[1], at);
  at += write_stamp(record.end_ms, at);
  if (dated_) keep_iso_time(at - kIsoTimeText, end_time);
  at = put_joint(joints_[2], joint_sizes_[2], at);
  at = write_signed_decimal(record.gap_ms, at);
  at = put_joint(joints_[3], joint_sizes_[3], at);
  at = write_signed_decimal(static_cast<int64_t>(record.line_number), at);
  at = put_joint(joints_[4], joint_sizes_[4], at);
  text_.commit_to(at);
  writer->append_log_value(line, &text_);
  // The rest in room for every joint, both dates and both parts at once.
  const size_t rest_room =
      joints_size_ + 2 * (kIsoDatePrefixText + kIsoTimeText) + 2 * (kMaxDecimalDigits + 1);
  at = put_joint(joints_[5], joint_sizes_[5], text_.room_for(rest_room));
  size_t next = 6;
  if (with_unit_) {
    text_.commit_to(at);
    writer->append_log_value(*record.unit, &text_);
    at = put_joint(joints_[next], joint_sizes_[next], text_.room_for(rest_room));
    ++next;
  }
  if (dated_) {
    at = put_date_time(record.start_days_before == 0 ? date_prefix_ : day_before_prefix_,
                       start_time, at);
    at = put_joint(joints_[next], joint_sizes_[next], at);
    at = put_date_time(date_prefix_, end_time, at);
    at = put_joint(joints_[next + 1], joint_sizes_[next + 1], at);
    next += 2;
  }
  if (with_planned_) {
    at = write_signed_decimal(*record.planned_ms, at);
    at = put_joint(joints_[next], joint_sizes_[next], at);
    at = write_signed_decimal(record.gap_ms - *record.planned_ms, at);
    at = put_joint(joints_[next + 1], joint_sizes_[next + 1], at);
  }
  text_.commit_to(at);
  *written = writer->write_record_text(text_.text());
  return true;
}
