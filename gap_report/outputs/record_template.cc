// Copyright 2026 The gap_report authors.

#include "outputs/record_template.h"

#include <cstring>
#include <utility>

#include "outputs/number_text.h"

namespace {

// The markers: values whose text is plain in every format, and that a
// record's other text is not likely to hold (where it does, the template is
// not used).
constexpr int32_t kStartMarker = 12 * 3600000 + 34 * 60000 + 56789;  // 12:34:56'789
constexpr int32_t kEndMarker = 21 * 3600000 + 43 * 60000 + 10987;    // 21:43:10'987
constexpr int64_t kGapMarker = 918273645546372819;
constexpr uint64_t kLineNumberMarker = 192837465564738291;
constexpr std::string_view kLineMarker = "LineMarker5c0fa9e2";
constexpr std::string_view kUnitMarker = "UnitMarker5c0fa9e2";

/// Joints are kept padded to whole steps of this many bytes, and copied a
/// step at a time: a copy of a fixed size takes no call.
constexpr size_t kCopyStep = 16;

/// Copies the joint `text`, padded, to `out` and returns its end.
inline char* put_joint(const std::string& padded, size_t size, char* out) {
  for (size_t at = 0; at < size; at += kCopyStep)
    std::memcpy(out + at, padded.data() + at, kCopyStep);
  return out + size;
}

}  // namespace

void SilenceRecordTemplate::make(const SilenceRecord& fields_of_log, RecordWriter* writer) {
  SilenceRecord marked = fields_of_log;
  marked.start_ms = kStartMarker;
  marked.end_ms = kEndMarker;
  marked.gap_ms = kGapMarker;
  marked.line_number = kLineNumberMarker;
  marked.ongoing = false;
  marked.write_line = [](RecordWriter* to) { to->log_text(kLineMarker); };
  with_unit_ = marked.unit.has_value();
  if (with_unit_) marked.unit = kUnitMarker;

  std::string text;
  writer->capture_next_record(&text);
  write_silence_fields(marked, writer);
  writer->end_record();

  std::vector<std::string> markers = {format_stamp(kStartMarker), format_stamp(kEndMarker),
                                      std::to_string(kGapMarker), std::to_string(kLineNumberMarker),
                                      std::string(kLineMarker)};
  if (with_unit_) markers.emplace_back(kUnitMarker);
  joints_.clear();
  joint_sizes_.clear();
  joints_size_ = 0;
  usable_ = false;
  size_t from = 0;
  for (const std::string& marker : markers) {
    const size_t at = text.find(marker, from);
    // Each marker once, in its order: else a marker's text stands elsewhere too.
    if (at == std::string::npos || text.find(marker) != at ||
        text.find(marker, at + 1) != std::string::npos) {
      return;
    }
    add_joint(std::string_view(text).substr(from, at - from));
    from = at + marker.size();
  }
  add_joint(std::string_view(text).substr(from));
  usable_ = true;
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
  // format takes as they stand; one before midnight starts with a sign.
  if (!usable_ || record.ongoing || record.unit.has_value() != with_unit_ || record.start_ms < 0 ||
      record.end_ms < 0 || line.size() >= kHeldRecordText) {
    return false;
  }
  text_.clear();
  // The joints, the stamps and the numbers in place; the line and the unit
  // as the writer writes them.
  char* at =
      text_.room_for(joints_size_ + kCopyStep + 2 * kMaxStampText + 2 * (kMaxDecimalDigits + 1));
  at = put_joint(joints_[0], joint_sizes_[0], at);
  at += write_stamp(record.start_ms, at);
  at = put_joint(joints_[1], joint_sizes_[1], at);
  at += write_stamp(record.end_ms, at);
  at = put_joint(joints_[2], joint_sizes_[2], at);
  at = write_signed_decimal(record.gap_ms, at);
  at = put_joint(joints_[3], joint_sizes_[3], at);
  at = write_signed_decimal(static_cast<int64_t>(record.line_number), at);
  at = put_joint(joints_[4], joint_sizes_[4], at);
  text_.commit_to(at);
  writer->append_log_value(line, &text_);
  at = text_.room_for(joint_sizes_[5] + kCopyStep);
  text_.commit_to(put_joint(joints_[5], joint_sizes_[5], at));
  if (with_unit_) {
    writer->append_log_value(*record.unit, &text_);
    at = text_.room_for(joint_sizes_[6] + kCopyStep);
    text_.commit_to(put_joint(joints_[6], joint_sizes_[6], at));
  }
  *written = writer->write_record_text(text_.text());
  return true;
}
