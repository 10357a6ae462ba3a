// Copyright 2026 The gap_report authors.
//
// Fuzzes the records of --format csv and jsonl: the input's first byte picks
// the CSV separator and where the line is cut into two parts (as a line read
// in parts is handed over), the rest is the line, any bytes at all.
//
// Checked: the CSV row read back by RFC 4180's rules has exactly the seven
// fields, the line's field is the line in UTF-8 (with the leading "'" where it
// would start a formula), and nothing but the separator, CR LF and quotes
// frames it; the JSON line is one line of printable UTF-8 whose "line" string,
// decoded, is the line in UTF-8; both outputs are valid UTF-8; and the record
// written from its log's template (record_template.h) is the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "days/day_log.h"
#include "fuzz_check.h"
#include "outputs/record_template.h"
#include "outputs/record_writer.h"
#include "outputs/silence_record.h"
#include "outputs/windows_1252.h"
#include "scan/report_buffer.h"

const char kFuzzTargetName[] = "records_fuzzer";

namespace {

std::string written(RecordWriter* writer, ReportBuffer* buffer, std::string* out,
                    std::string_view line, size_t cut) {
  const DayLog log = DayLog::of_day("261221");
  SilenceRecord record;
  record.log = &log;
  record.start_ms = 1000;
  record.end_ms = 70000;
  record.gap_ms = 69000;
  record.line_number = 2;
  record.write_line = [line, cut](RecordWriter* w) {
    w->log_text(line.substr(0, cut));
    w->log_text(line.substr(cut));
  };
  write_silence_fields(record, writer);
  check(writer->end_record(), "the record was not written");
  buffer->flush();
  const std::string field_by_field = *out;
  // The same record again, from the log's template, where it takes it.
  SilenceRecordTemplate record_template;
  record_template.make(record, writer);
  check(record_template.usable(), "no template for a silence's record");
  bool wrote = false;
  if (record_template.write(record, line, writer, &wrote)) {
    check(wrote, "the template's record was not written");
    buffer->flush();
    check(out->substr(field_by_field.size()) == field_by_field,
          "the template's record is not the field-by-field one");
  }
  out->resize(field_by_field.size());
  return *out;
}

/// The fields of one CSV row read by RFC 4180's rules; fails on anything else.
std::vector<std::string> read_csv_row(std::string_view row, char separator) {
  std::vector<std::string> fields(1);
  size_t at = 0;
  for (;;) {
    std::string& field = fields.back();
    if (at < row.size() && row[at] == '"') {
      for (++at;; ++at) {
        check(at < row.size(), "an unterminated quoted field");
        if (row[at] != '"') {
          field += row[at];
        } else if (at + 1 < row.size() && row[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      for (; at < row.size() && row[at] != separator && row[at] != '\r'; ++at) {
        check(row[at] != '"' && row[at] != '\n', "a quote or LF in an unquoted field");
        field += row[at];
      }
    }
    check(at < row.size(), "the row does not end in CR LF");
    if (row[at] == separator) {
      fields.emplace_back();
      ++at;
      continue;
    }
    check(row.substr(at) == "\r\n", "the row does not end in CR LF alone");
    return fields;
  }
}

/// The JSON string that starts at `at` (after its quote), decoded.
std::string read_json_string(std::string_view text, size_t at) {
  std::string value;
  for (;; ++at) {
    check(at < text.size(), "an unterminated JSON string");
    const auto byte = static_cast<unsigned char>(text[at]);
    check(byte >= 0x20, "a raw control byte in a JSON string");
    if (byte == '"') return value;
    if (byte != '\\') {
      value += static_cast<char>(byte);
      continue;
    }
    check(++at < text.size(), "an escape at the end");
    switch (text[at]) {
      case '"':
      case '\\':
        value += text[at];
        break;
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      case 'u': {
        check(at + 4 < text.size(), "a short \\u escape");
        const unsigned code =
            static_cast<unsigned>(std::stoul(std::string(text.substr(at + 1, 4)), nullptr, 16));
        append_utf8(code, &value);
        at += 4;
        break;
      }
      default:
        fail("an unknown JSON escape");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char separator = kCsvSeparators[data[0] % kCsvSeparators.size()];
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = line.empty() ? 0 : (data[0] / kCsvSeparators.size()) % (line.size() + 1);
  std::string utf8;
  append_windows_1252_as_utf8(line, &utf8);
  check(argument_as_utf8(utf8) == utf8, "the line's UTF-8 is not valid UTF-8");

  std::string csv;
  ReportBuffer csv_buffer([&csv](std::string_view part) {
    csv += part;
    return true;
  });
  CsvWriter csv_writer(&csv_buffer, separator, silence_field_names(), false);
  const std::vector<std::string> fields =
      read_csv_row(written(&csv_writer, &csv_buffer, &csv, line, cut), separator);
  check(fields.size() == silence_field_names().size(), "the CSV row has not a field a name");
  // In CSV the control characters but the tab are their pictures.
  std::string pictured;
  for (const char byte : utf8) {
    const auto code = static_cast<unsigned char>(byte);
    if ((code < 0x20 && code != '\t') || code == 0x7F) {
      append_utf8(code == 0x7F ? 0x2421 : 0x2400 + code, &pictured);
    } else {
      pictured += byte;
    }
  }
  const bool guarded =
      !pictured.empty() && (pictured[0] == '=' || pictured[0] == '+' || pictured[0] == '-' ||
                            pictured[0] == '@' || pictured[0] == '\t');
  check(fields[6] == (guarded ? "'" : "") + pictured, "the CSV line field is not the line");
  check(fields[6].find_first_of(std::string("\0\r\n", 3)) == std::string::npos,
        "a NUL or a line break in the CSV line field");
  check(fields[4] == "69000" && fields[5] == "2", "the CSV numbers changed");

  std::string json;
  ReportBuffer json_buffer([&json](std::string_view part) {
    json += part;
    return true;
  });
  JsonLinesWriter json_writer(&json_buffer);
  written(&json_writer, &json_buffer, &json, line, cut);
  check(!json.empty() && json.back() == '\n' && json.find('\n') == json.size() - 1,
        "the JSON record is not one line");
  check(argument_as_utf8(json) == json, "the JSON record is not valid UTF-8");
  constexpr std::string_view kLineField = ",\"line\":\"";
  const size_t at = json.find(kLineField);
  check(at != std::string::npos, "no line field");
  check(read_json_string(json, at + kLineField.size()) == utf8, "the JSON line is not the line");
  return 0;
}
