// Copyright 2026 The gap_report authors.

#include "outputs/record_writer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "outputs/control_pictures.h"
#include "outputs/json_text.h"
#include "outputs/number_text.h"
#include "outputs/plain_bytes.h"
#include "outputs/windows_1252.h"
#include "scan/report_buffer.h"

namespace {

// Turns records given field by field into CSV rows or JSON lines. A writer gathers each record in
// a RecordText that keeps its memory from record to record; the closing call passes the text to
// the ReportBuffer, or once to the string a template gave. A record that grows to kHeldText bytes
// goes out in parts, so what is held at the end may be only its tail. The calls must run
// begin_record(), the fields in order, then end_record(), with the log's text between
// begin_log_text() and end_log_text(). Templates pass those calls by and use append_log_value() or
// put_log_value(), which must give the same bytes.
constexpr size_t kHeldText = kHeldRecordText;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCsvRowEnd = "\r\n";

using plain_bytes::json_plain_run;
using plain_bytes::starts_formula;

/// Appends `number` in decimal.
void append_number(int64_t number, RecordText* out) {
  char* at = out->room_for(kMaxDecimalDigits + 1);
  out->commit_to(write_signed_decimal(number, at));
}

/// Hands the whole record `text` to `writer`'s output, or into `*capture`
/// where a template asked for it (capture_next_record()); then lets both go.
bool hand_on_record(RecordText* text, std::string** capture, RecordWriter* writer) {
  // The capture is dropped after one record, so the record after it goes to the output again.
  const bool written = *capture != nullptr ? ((*capture)->assign(text->text()), true)
                                           : writer->write_record_text(text->text());
  *capture = nullptr;
  text->clear();
  return written;
}

/// `out` where a record may be written in place: where its lines go out as
/// written, and no template is capturing one.
ReportBuffer* in_place_output(ReportBuffer* out, const std::string* capture) {
  return capture == nullptr && out->ends_lines_as_written() ? out : nullptr;
}

}  // namespace

std::string argument_as_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string utf8;
  append_windows_1252_as_utf8(text, &utf8);
  return utf8;
}

// RecordText.

void RecordText::grow(size_t more) {
  // The size is taken first because end_ points into the buffer about to be replaced; a pointer
  // from an earlier room_for() is no longer valid afterwards. Doubling keeps repeated appends
  // cheap: 300 bytes held and 20 more give 640, while a first append of 10 gives the minimum of
  // 256.
  const size_t size = this->size();
  const size_t capacity = std::max<size_t>(2 * (size + more), 256);
  std::unique_ptr<char[]> data(new char[capacity]);
  // An empty RecordText has no buffer yet, so there is nothing to copy from.
  if (size > 0) std::memcpy(data.get(), data_.get(), size);
  data_ = std::move(data);
  end_ = data_.get() + size;
  capacity_end_ = data_.get() + capacity;
}

// CsvWriter.

CsvWriter::CsvWriter(ReportBuffer* out, char separator, const std::vector<std::string>& header,
                     bool type_column)
    : out_(out), separator_(separator), header_(header), type_column_(type_column) {}

bool CsvWriter::write_header() {
  row_.clear();
  row_ += kByteOrderMark;
  first_field_ = true;
  if (type_column_) text_field("type", "type");
  // Header names pass through text_field() like values, so they are quoted and guarded by the same
  // rules.
  for (const std::string& name : header_)
    text_field(name, name);
  return end_record();
}

void CsvWriter::begin_record(std::string_view type) {
  row_.clear();
  first_field_ = true;
  if (type_column_) text_field("type", type);
}

size_t CsvWriter::csv_plain_run(std::string_view text) const {
  return plain_bytes::csv_plain_run(text, separator_);
}

void CsvWriter::start_field() {
  // The separator goes before each field but the first, so a field that writes nothing still takes
  // its column: 5, null, 7 becomes "5,,7".
  if (!first_field_) row_ += separator_;
  first_field_ = false;
}

void CsvWriter::put_text(std::string_view utf8) {
  append_field_text(utf8, &row_);
  hand_on_large_row();
}

void CsvWriter::append_field_text(std::string_view utf8, RecordText* out) const {
  const bool guarded = !utf8.empty() && starts_formula(utf8[0]);
  // Both tests look at the text before anything is added. The guard goes inside the quotes, so
  // with a comma as separator =a,b becomes "'=a,b".
  const bool quoted = plain_bytes::csv_unquoted_run(utf8, separator_) != utf8.size();
  if (quoted) *out += '"';
  if (guarded) *out += '\'';
  if (quoted) {
    // Each pass copies up to and including a quote, then adds a second one: a"b becomes a""b. What
    // follows the last quote is appended after the loop.
    for (size_t quote = utf8.find('"'); quote != std::string_view::npos; quote = utf8.find('"')) {
      out->append(utf8.data(), quote + 1);
      *out += '"';
      utf8.remove_prefix(quote + 1);
    }
  }
  *out += utf8;
  if (quoted) *out += '"';
}

void CsvWriter::append_log_value(std::string_view bytes, RecordText* out) {
  if (plain_bytes::csv_text_run(bytes) == bytes.size()) {
    append_field_text(bytes, out);  // ASCII without controls: already as CSV writes it
    return;
  }
  // log_text_ serves as scratch space here, so this must not be called between begin_log_text()
  // and end_log_text().
  log_text_.clear();
  append_csv_log_text(bytes, &log_text_);
  append_field_text(log_text_, out);
  log_text_.clear();
}

// Leaves the field open: further parts follow through put_quoted_part(), and end_log_text() writes
// the closing quote.
void CsvWriter::open_quoted(std::string_view utf8) {
  row_ += '"';
  if (!utf8.empty() && starts_formula(utf8[0])) row_ += '\'';
  put_quoted_part(utf8);
}

// Adds no guard, since a later part that begins with '=' is not the start of its field.
void CsvWriter::put_quoted_part(std::string_view utf8) {
  for (size_t quote = utf8.find('"'); quote != std::string_view::npos; quote = utf8.find('"')) {
    row_.append(utf8.data(), quote + 1);
    row_ += '"';
    utf8.remove_prefix(quote + 1);
  }
  row_ += utf8;
  hand_on_large_row();
}

void CsvWriter::hand_on_large_row() {
  // Counts the whole row, not one field: 65535 bytes stay, 65536 go out. The row may be cut within
  // a field, as the next append simply continues it.
  if (row_.size() < kHeldText) return;
  out_->write(row_.text());
  row_.clear();
}

void CsvWriter::text_field(std::string_view, std::string_view text) {
  start_field();
  // Plain ASCII, as days and stamps are, is UTF-8 that needs no quotes.
  if (writes_as_it_stands(text)) {
    row_ += text;
    return;
  }
  // Conversion to UTF-8 comes first, then the control pictures, and quoting last, on the text as
  // it will stand.
  put_text(with_control_pictures(argument_as_utf8(text)));
}

void CsvWriter::begin_log_text(std::string_view) {
  start_field();
  log_text_.clear();
  log_text_streams_ = false;
}

void CsvWriter::log_text(std::string_view bytes) {
  if (log_text_streams_) {
    std::string utf8;
    append_csv_log_text(bytes, &utf8);
    put_quoted_part(utf8);
    return;
  }
  // The limit applies to the converted text, which can be longer than the log's bytes.
  append_csv_log_text(bytes, &log_text_);
  if (log_text_.size() < kHeldText) return;
  // Too long to hold: quoted whether it needs it or not, which RFC 4180 allows.
  log_text_streams_ = true;
  // The opening quote has to go out before the later parts are seen, and one of them may hold a
  // separator.
  open_quoted(log_text_);
  log_text_.clear();
}

void CsvWriter::end_log_text() {
  if (log_text_streams_) {
    row_ += '"';
  } else {
    put_text(log_text_);
  }
  log_text_.clear();
  // A line too long to hold gives its memory back.
  if (log_text_.capacity() > kHeldText) log_text_.shrink_to_fit();
}

void CsvWriter::number_field(std::string_view, int64_t number) {
  // Numbers skip put_text(), so -5 gets no "'" before it.
  start_field();
  append_number(number, &row_);
}

void CsvWriter::decimal_field(std::string_view, int64_t units, int places) {
  start_field();
  std::string decimal = format_decimal(units, places);
  // Where ';' parts the fields, the comma is the decimal mark.
  if (separator_ == ';') std::replace(decimal.begin(), decimal.end(), '.', ',');
  // Needs no quotes: 12345 with 3 places is 12.345, or 12,345 where ';' is the separator, so the
  // mark never equals the separator.
  row_ += decimal;
}

void CsvWriter::null_field(std::string_view) {
  start_field();
}

void CsvWriter::bool_field(std::string_view, bool value) {
  start_field();
  row_ += value ? "true" : "false";
}

bool CsvWriter::end_record() {
  row_ += kCsvRowEnd;
  return hand_on_record(&row_, &capture_, this);
}

bool CsvWriter::writes_as_it_stands(std::string_view text) const {
  // The empty test comes first because text[0] needs a byte to read.
  return csv_plain_run(text) == text.size() && (text.empty() || !starts_formula(text[0]));
}

bool CsvWriter::write_record_text(std::string_view text) {
  return out_->write(text) && !out_->failed();
}

ReportBuffer* CsvWriter::record_output() {
  return in_place_output(out_, capture_);
}

char* CsvWriter::put_log_value(std::string_view bytes, char* out) const {
  // After a "'" where it starts like a formula, quoted where it holds the
  // separator; a quote to double, or a byte to write otherwise, is left to
  // append_log_value().
  const bool guarded = !bytes.empty() && starts_formula(bytes[0]);
  if (guarded) out[0] = '\'';
  bool quoted;
  char* end = plain_bytes::copy_csv_text(bytes, separator_, out + guarded, &quoted);
  // Without quotes, the copy already stands after its guard, and its end is the value's end.
  if (end == nullptr || !quoted) return end;
  // Found to need its quotes once copied: copied again after the first.
  out[0] = '"';
  if (guarded) out[1] = '\'';
  // Copied from the log's bytes, not from the first copy, to one place further on. With a comma as
  // separator, a,b takes 5 bytes and =a,b takes 7: two quotes and a "'" are the three marks of
  // kMaxLogValueMarks.
  end = plain_bytes::copy_steps(bytes, out + 1 + guarded);
  *end = '"';
  return end + 1;
}

// JsonLinesWriter.

void JsonLinesWriter::put_name(std::string_view name) {
  // The comma needs no first-field test, as begin_record() has already written "type". The name is
  // not escaped, so it must be plain JSON text.
  line_ += ",\"";
  line_ += name;
  line_ += "\":";
}

void JsonLinesWriter::put_escaped(std::string_view utf8) {
  append_json_escaped(utf8, &line_);
  hand_on_large_line();
}

void JsonLinesWriter::hand_on_large_line() {
  if (line_.size() < kHeldText) return;
  out_->write(line_.text());
  line_.clear();
}

void JsonLinesWriter::begin_record(std::string_view type) {
  line_.clear();
  line_ += "{\"type\":\"";
  put_escaped(type);
  line_ += '"';
}

void JsonLinesWriter::text_field(std::string_view name, std::string_view text) {
  put_name(name);
  line_ += '"';
  if (writes_as_it_stands(text)) {
    line_ += text;  // plain ASCII, as days and stamps are
  } else {
    put_escaped(argument_as_utf8(text));
  }
  line_ += '"';
}

void JsonLinesWriter::begin_log_text(std::string_view name) {
  put_name(name);
  line_ += '"';
}

void JsonLinesWriter::log_text(std::string_view bytes) {
  // A JSON string has its quotes whatever it holds, so each part is escaped and written at once,
  // with no need to gather the field as CSV does.
  append_json_log_text(bytes, &line_);
  hand_on_large_line();
}

void JsonLinesWriter::append_log_value(std::string_view bytes, RecordText* out) {
  // The surrounding quotes are left out: they are the same for each value and lie in the
  // template's joints.
  append_json_log_text(bytes, out);
}

void JsonLinesWriter::end_log_text() {
  line_ += '"';
}

void JsonLinesWriter::number_field(std::string_view name, int64_t number) {
  put_name(name);
  append_number(number, &line_);
}

void JsonLinesWriter::decimal_field(std::string_view name, int64_t units, int places) {
  put_name(name);
  line_ += format_decimal(units, places);
}

void JsonLinesWriter::null_field(std::string_view name) {
  put_name(name);
  line_ += "null";
}

void JsonLinesWriter::bool_field(std::string_view name, bool value) {
  put_name(name);
  line_ += value ? "true" : "false";
}

bool JsonLinesWriter::end_record() {
  line_ += "}\n";
  return hand_on_record(&line_, &capture_, this);
}

bool JsonLinesWriter::writes_as_it_stands(std::string_view text) const {
  return json_plain_run(text) == text.size();
}

bool JsonLinesWriter::write_record_text(std::string_view text) {
  return out_->write(text) && !out_->failed();
}

ReportBuffer* JsonLinesWriter::record_output() {
  return in_place_output(out_, capture_);
}

char* JsonLinesWriter::put_log_value(std::string_view bytes, char* out) const {
  // Each pass copies a run that needs no change, then writes the byte that ended it in its JSON
  // form. For a"b that is a, the escaped quote, then b, where the bytes run out. An empty value
  // returns `out` unchanged.
  for (;;) {
    const size_t run = plain_bytes::copy_json_run(bytes, out);
    out += run;
    bytes.remove_prefix(run);
    if (bytes.empty()) return out;
    out = put_json_log_byte(static_cast<unsigned char>(bytes[0]), out);
    bytes.remove_prefix(1);
  }
}
