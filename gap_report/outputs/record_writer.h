// Copyright 2026 The gap_report authors.
//
// Records for spreadsheets and log platforms: CSV (RFC 4180) and JSON Lines.
// A record is written field by field, each named, so that a kind of record
// is one function that names its fields in order, and a later field is one
// more call at its end.

#ifndef GAP_REPORT_OUTPUTS_RECORD_WRITER_H_
#define GAP_REPORT_OUTPUTS_RECORD_WRITER_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ReportBuffer;

/// A record's text as it is made, in one buffer that lasts from record to
/// record: a short append is a copy, with no call and no allocation.
class RecordText {
 public:
  void append(const char* text, size_t size) {
    if (size > static_cast<size_t>(capacity_end_ - end_)) grow(size);
    std::memcpy(end_, text, size);
    end_ += size;
  }
  RecordText& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }
  RecordText& operator+=(char byte) {
    if (end_ == capacity_end_) grow(1);
    *end_++ = byte;
    return *this;
  }
  /// Room for `size` more bytes at the end: write them from the pointer it
  /// returns, then say where they end with commit_to().
  char* room_for(size_t size) {
    if (size > static_cast<size_t>(capacity_end_ - end_)) grow(size);
    return end_;
  }
  void commit_to(char* end) { end_ = end; }
  size_t size() const { return static_cast<size_t>(end_ - data_.get()); }
  std::string_view text() const { return std::string_view(data_.get(), size()); }
  void clear() { end_ = data_.get(); }

 private:
  /// Makes room for `more` bytes after the text.
  void grow(size_t more);

  std::unique_ptr<char[]> data_;
  char* end_ = nullptr;
  char* capacity_end_ = nullptr;
};

/// The most bytes a writer writes for one of the log's bytes in a field of
/// them, and around such a field's text: the room put_log_value() takes.
inline constexpr size_t kMaxLogByteText = 6;
inline constexpr size_t kMaxLogValueMarks = 3;

/// Takes records field by field and writes them in one format.
class RecordWriter {
 public:
  virtual ~RecordWriter() = default;

  /// Writes what comes before the first record, where the format has
  /// something there; false when the output has failed.
  virtual bool write_header() { return true; }
  /// Starts a record of the kind `type` ("silence", "summary", "total").
  virtual void begin_record(std::string_view type) = 0;
  /// A field of text given on the command line or made by the program
  /// (UTF-8 where it is valid UTF-8, else windows-1252).
  virtual void text_field(std::string_view name, std::string_view text) = 0;
  /// A field of the log's own bytes, windows-1252, given in parts:
  /// begin_log_text(), log_text() for each part, end_log_text().
  virtual void begin_log_text(std::string_view name) = 0;
  virtual void log_text(std::string_view bytes) = 0;
  virtual void end_log_text() = 0;
  virtual void number_field(std::string_view name, int64_t number) = 0;
  /// `units` divided by ten to the `places`, written with that many decimals.
  virtual void decimal_field(std::string_view name, int64_t units, int places) = 0;
  /// A field whose value is not known.
  virtual void null_field(std::string_view name) = 0;
  /// true or false, in both forms.
  virtual void bool_field(std::string_view name, bool value) = 0;
  /// Ends the record and hands it to the output; false when the output has failed.
  virtual bool end_record() = 0;

  /// For record templates (record_template.h): the next record's text, once
  /// ended, goes to `text` instead of the output.
  virtual void capture_next_record(std::string* text) = 0;
  /// Hands on the whole text of a record, as end_record() does.
  virtual bool write_record_text(std::string_view text) = 0;
  /// Appends to `out` a field of the log's own bytes, shorter than a record
  /// held whole (kHeldRecordText), as begin_log_text(), log_text() and
  /// end_log_text() write it, less what they write before and after any text.
  virtual void append_log_value(std::string_view bytes, RecordText* out) = 0;
  /// Where a template may write a record's whole text in place, as
  /// write_record_text() would hand it on; null for none.
  virtual ReportBuffer* record_output() { return nullptr; }
  /// Writes at `out` what append_log_value() appends of `bytes`, and returns
  /// its end; `out` has room for kMaxLogByteText bytes for each byte and
  /// kMaxLogValueMarks. Returns null, having written there what it may,
  /// where it writes such a value only through append_log_value().
  virtual char* put_log_value(std::string_view bytes, char* out) const {
    (void)bytes;
    (void)out;
    return nullptr;
  }
};

/// How much of a record a writer gathers before it hands it on in parts.
inline constexpr size_t kHeldRecordText = 64 * 1024;

/// The names of a record's fields, in order: what a kind of record's function
/// names when it writes into this.
class FieldNames : public RecordWriter {
 public:
  const std::vector<std::string>& names() const { return names_; }

  void begin_record(std::string_view) override { names_.clear(); }
  void text_field(std::string_view name, std::string_view) override { add(name); }
  void begin_log_text(std::string_view name) override { add(name); }
  void log_text(std::string_view) override {}
  void end_log_text() override {}
  void number_field(std::string_view name, int64_t) override { add(name); }
  void decimal_field(std::string_view name, int64_t, int) override { add(name); }
  void null_field(std::string_view name) override { add(name); }
  void bool_field(std::string_view name, bool) override { add(name); }
  bool end_record() override { return true; }
  void capture_next_record(std::string*) override {}
  bool write_record_text(std::string_view) override { return true; }
  void append_log_value(std::string_view, RecordText*) override {}

 private:
  void add(std::string_view name) { names_.emplace_back(name); }
  std::vector<std::string> names_;
};

/// The separators a CSV file may use instead of the comma.
inline constexpr std::string_view kCsvSeparators = ",;\t|";

/// CSV as RFC 4180 has it, in UTF-8 after a byte order mark (so that Excel
/// reads it as UTF-8): a header row of the field names, rows ended by CR LF,
/// a field quoted where it holds the separator or a quote. The control
/// characters other than the tab are written as their pictures (U+2400 and
/// the byte, U+2421 for DEL), so that no NUL or line break reaches a field.
/// A text field that starts with '=', '+', '-', '@' or a tab gets a leading
/// "'", so that no spreadsheet takes it for a formula; numbers are written
/// as they are, but for the decimal mark, a comma where ';' parts the
/// fields, as the spreadsheets set up for ';' write it.
class CsvWriter : public RecordWriter {
 public:
  /// `header` names the columns; `type_column` puts each record's kind in a
  /// first column "type" (for rows of several kinds).
  CsvWriter(ReportBuffer* out, char separator, const std::vector<std::string>& header,
            bool type_column);

  /// Writes the byte order mark and the header row.
  bool write_header() override;

  void begin_record(std::string_view type) override;
  void text_field(std::string_view name, std::string_view text) override;
  void begin_log_text(std::string_view name) override;
  void log_text(std::string_view bytes) override;
  void end_log_text() override;
  void number_field(std::string_view name, int64_t number) override;
  void decimal_field(std::string_view name, int64_t units, int places) override;
  void null_field(std::string_view name) override;
  void bool_field(std::string_view name, bool value) override;
  bool end_record() override;
  void capture_next_record(std::string* text) override { capture_ = text; }
  bool write_record_text(std::string_view text) override;
  void append_log_value(std::string_view bytes, RecordText* out) override;
  ReportBuffer* record_output() override;
  char* put_log_value(std::string_view bytes, char* out) const override;

 private:
  void start_field();
  /// The run of bytes at the start of `text` that are ASCII and need no quotes.
  size_t csv_plain_run(std::string_view text) const;
  /// Whether a text field of `text` is written as it stands: no quote, no guard.
  bool writes_as_it_stands(std::string_view text) const;
  /// Writes a field of UTF-8 text, quoted and guarded as it needs.
  void put_text(std::string_view utf8);
  /// The same, appended to `out`.
  void append_field_text(std::string_view utf8, RecordText* out) const;
  /// Starts a quoted field of UTF-8 text and writes it with its quotes doubled.
  void open_quoted(std::string_view utf8);
  void put_quoted_part(std::string_view utf8);
  /// Hands the row so far to the output once it is large.
  void hand_on_large_row();

  ReportBuffer* out_;
  std::string* capture_ = nullptr;
  char separator_;
  std::vector<std::string> header_;
  bool type_column_;
  RecordText row_;
  bool first_field_ = true;
  /// The log text of the field being written, until it is known whether it
  /// needs quotes; a text longer than kHeldText is quoted and written on as
  /// it comes, so that a line of any length takes bounded memory.
  std::string log_text_;
  bool log_text_streams_ = false;
};

/// JSON Lines: one object a line, in UTF-8, ended by LF; "type" first, then
/// the fields in order; numbers as numbers, null for what is not known, and
/// control characters escaped.
class JsonLinesWriter : public RecordWriter {
 public:
  explicit JsonLinesWriter(ReportBuffer* out) : out_(out) {}

  void begin_record(std::string_view type) override;
  void text_field(std::string_view name, std::string_view text) override;
  void begin_log_text(std::string_view name) override;
  void log_text(std::string_view bytes) override;
  void end_log_text() override;
  void number_field(std::string_view name, int64_t number) override;
  void decimal_field(std::string_view name, int64_t units, int places) override;
  void null_field(std::string_view name) override;
  void bool_field(std::string_view name, bool value) override;
  bool end_record() override;
  void capture_next_record(std::string* text) override { capture_ = text; }
  bool write_record_text(std::string_view text) override;
  void append_log_value(std::string_view bytes, RecordText* out) override;
  ReportBuffer* record_output() override;
  char* put_log_value(std::string_view bytes, char* out) const override;

 private:
  void put_name(std::string_view name);
  /// Writes UTF-8 text as the body of a JSON string.
  void put_escaped(std::string_view utf8);
  /// Hands the line so far to the output once it is large.
  void hand_on_large_line();
  /// Whether a text field of `text` is written as it stands, unescaped.
  bool writes_as_it_stands(std::string_view text) const;

  ReportBuffer* out_;
  std::string* capture_ = nullptr;
  RecordText line_;
};

/// `text` as UTF-8: as it is where it is valid UTF-8, else read as windows-1252.
std::string argument_as_utf8(std::string_view text);

#endif  // GAP_REPORT_OUTPUTS_RECORD_WRITER_H_
