// Copyright 2026 The gap_report authors.

#include "outputs/record_template.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "days/day_log.h"
#include "outputs/plain_bytes.h"
#include "outputs/record_writer.h"
#include "outputs/silence_record.h"
#include "scan/report_buffer.h"

namespace {

/// A writer of one format into a string.
struct Written {
  std::string text;
  ReportBuffer buffer{[this](std::string_view part) {
    text += part;
    return true;
  }};
  std::unique_ptr<RecordWriter> writer;

  explicit Written(char format) {
    if (format == 'j') {
      writer = std::make_unique<JsonLinesWriter>(&buffer);
    } else {
      writer = std::make_unique<CsvWriter>(&buffer, format, silence_field_names(true), false);
    }
  }
  std::string flushed() {
    buffer.flush();
    return text;
  }
};

SilenceRecord record_of(const DayLog& log, int32_t start_ms, int32_t end_ms, uint64_t number,
                        std::string_view line, std::optional<std::string_view> unit) {
  SilenceRecord record;
  record.log = &log;
  record.start_ms = start_ms;
  record.end_ms = end_ms;
  record.gap_ms = int64_t{end_ms} - start_ms;
  record.line_number = number;
  record.unit = unit;
  record.write_line = [line](RecordWriter* writer) { writer->log_text(line); };
  return record;
}

/// Writes `record`, whose line is `line`, through `record_template` to
/// `by_template`, field by field where it declines, and field by field to
/// `by_fields`; returns whether the template took it.
bool write_both(const SilenceRecord& record, std::string_view line,
                SilenceRecordTemplate* record_template, Written* by_template, Written* by_fields) {
  bool written = false;
  const bool taken = record_template->write(record, line, by_template->writer.get(), &written);
  if (!taken) {
    write_silence_fields(record, by_template->writer.get());
    written = by_template->writer->end_record();
  }
  EXPECT_TRUE(written);
  write_silence_fields(record, by_fields->writer.get());
  by_fields->writer->end_record();
  return taken;
}

// The same records through the template and field by field, in every format,
// for lines of every kind of byte: where the template declines, the record
// is written field by field, so the two must never differ.
TEST(SilenceRecordTemplate, WritesTheBytesOfTheFieldByFieldRecord) {
  const std::vector<DayLog> logs = {DayLog::of_day("261221"),
                                    DayLog::of_file("archive/a \"b\",c;d|e\x93.log"),
                                    DayLog::of_file("=cmd")};
  // Plain bytes first, then every kind that a format escapes, quotes or
  // converts, and a NUL.
  const std::string alphabet =
      std::string("EQP 09:00:00'000 RUN,;|\"\\\t=+-@\r\x01\x7f\x80\x93\xe9") + '\0';
  std::mt19937 random(7);
  for (const char format : {'j', ',', ';', '|', '\t'}) {
    for (const DayLog& log : logs) {
      for (const int kind : {0, 1, 2, 3}) {
        // With a unit or not, with the planned part (--planned) or not.
        const bool with_unit = kind % 2 == 1;
        const bool with_planned = kind >= 2;
        Written by_template(format);
        Written by_fields(format);
        SilenceRecordTemplate record_template;
        SilenceRecord first = record_of(log, 0, 0, 1, "", std::nullopt);
        if (with_unit) first.unit = "";
        if (with_planned) first.planned_ms = 0;
        record_template.make(first, by_template.writer.get());
        EXPECT_TRUE(record_template.usable()) << format;
        int declined = 0;
        for (int i = 0; i < 300; ++i) {
          std::string line;
          const size_t size = random() % 50;
          for (size_t k = 0; k < size; ++k)
            line += alphabet[random() % (i % 3 == 0 ? alphabet.size() : 16)];
          if (i == 150) line.assign(kHeldRecordText + 5, ',');
          const std::string unit = line.substr(0, random() % 8);
          const int32_t start_ms = static_cast<int32_t>(random() % 90000000) - 1000000;
          const int32_t end_ms = static_cast<int32_t>(random() % 100000000);
          SilenceRecord record =
              record_of(log, start_ms, end_ms, random() % 100000000, line,
                        with_unit ? std::optional<std::string_view>(unit) : std::nullopt);
          // Within the day, across midnight, across a day more.
          record.start_days_before = random() % 4 == 0 ? random() % 3 : 0;
          // None of it planned, some, all.
          if (with_planned)
            record.planned_ms = std::vector<int64_t>{0, record.gap_ms / 3, record.gap_ms}[i % 3];
          if (!write_both(record, line, &record_template, &by_template, &by_fields)) ++declined;
        }
        EXPECT_EQ(by_template.flushed(), by_fields.flushed()) << format << " " << log.path;
        // Stamps outside the day, a start two days before and the line too
        // long to hold are declined; the rest, most of them, are not.
        EXPECT_GT(declined, 0);
        EXPECT_LT(declined, 200);
      }
    }
  }
}

// Records of the lines one after another, each silence starting where the
// one before ended, as a scan at threshold 0 gives them: the ends within the
// second of the one before and past it, the numbers carried over each power
// of ten and past the largest a number field writes unsigned, the stamps
// past 100 hours (an undated log's) and back, lines with the separator, a
// quote and a formula's start, shorter and longer than a step.
TEST(SilenceRecordTemplate, WritesRecordsOfLinesOneAfterAnother) {
  const struct {
    uint64_t first_number;
    int count;
  } runs[] = {{1, 12}, {95, 10},           {995, 10}, {999999, 3},
              {5, 2},  {INT64_MAX - 1, 4}, {98, 4},   {99999998, 4}};
  const std::vector<std::string> lines = {"EQP 01:00:00'000 RUN",
                                          "a,b;c|d\te",
                                          "\"quoted\"",
                                          "=1+2",
                                          "-",
                                          "",
                                          "EQP 01:00:00'000 RUN WITH A,COMMA"};
  for (const char format : {'j', ',', ';', '\t'}) {
    for (const DayLog& log : {DayLog::of_day("261221"), DayLog::of_file("a.log")}) {
      Written by_template(format);
      Written by_fields(format);
      SilenceRecordTemplate record_template;
      record_template.make(record_of(log, 0, 0, 1, "", std::nullopt), by_template.writer.get());
      ASSERT_TRUE(record_template.usable());
      int32_t end_ms = 1000;
      size_t next_line = 0;
      for (const auto& run : runs) {
        for (int i = 0; i < run.count; ++i) {
          const int32_t start_ms = end_ms;
          // Within the second, into the next, past 100 hours and back where
          // the log has no date to hold it to the day.
          const int32_t gap_ms = next_line % 3 == 0 ? 1234 : 7;
          end_ms = log.date || next_line % 5 != 4 ? start_ms % 80000000 + gap_ms : 360000000 + i;
          const std::string& line = lines[next_line++ % lines.size()];
          const SilenceRecord record =
              record_of(log, start_ms, end_ms, run.first_number + i, line, std::nullopt);
          write_both(record, line, &record_template, &by_template, &by_fields);
        }
      }
      EXPECT_EQ(by_template.flushed(), by_fields.flushed()) << format << " " << log.path;
    }
  }
}

// A log whose name leaves a record no room in the report's buffer for all
// it might write in place: its records are put together apart, and handed
// on whole all the same.
TEST(SilenceRecordTemplate, WritesTheRecordsOfALogNamedNearlyAsLongAsTheBuffer) {
  const DayLog log = DayLog::of_file(std::string(ReportBuffer::kCapacity - 400, 'a'));
  for (const char format : {'j', ','}) {
    Written by_template(format);
    Written by_fields(format);
    SilenceRecordTemplate record_template;
    record_template.make(record_of(log, 0, 0, 1, "", std::nullopt), by_template.writer.get());
    ASSERT_TRUE(record_template.usable());
    const SilenceRecord record = record_of(log, 1000, 2000, 2, "EQP 00:00:02'000 A", std::nullopt);
    EXPECT_TRUE(
        write_both(record, "EQP 00:00:02'000 A", &record_template, &by_template, &by_fields));
    EXPECT_EQ(by_template.flushed(), by_fields.flushed());
  }
}

// A dated log's records keep the template across midnight: the start's
// date is the day before's, the year's first day's the year before's.
TEST(SilenceRecordTemplate, WritesTheStartsDateAcrossMidnight) {
  for (const char* day : {"261221", "270101", "280301"}) {
    for (const char format : {'j', ';'}) {
      const DayLog log = DayLog::of_day(day);
      Written by_template(format);
      Written by_fields(format);
      SilenceRecordTemplate record_template;
      record_template.make(record_of(log, 0, 0, 1, "", std::nullopt), by_template.writer.get());
      ASSERT_TRUE(record_template.usable());
      SilenceRecord record = record_of(log, 23 * 3600000 + 50 * 60000, 20 * 60000, 1,
                                       "EQP 00:20:00'000 A B C", std::nullopt);
      record.gap_ms = 30 * 60000;
      record.start_days_before = 1;
      bool written = false;
      EXPECT_TRUE(record_template.write(record, "EQP 00:20:00'000 A B C", by_template.writer.get(),
                                        &written));
      write_silence_fields(record, by_fields.writer.get());
      by_fields.writer->end_record();
      EXPECT_EQ(by_template.flushed(), by_fields.flushed());
    }
  }
  const DayLog log = DayLog::of_day("270101");
  Written written('j');
  SilenceRecord record =
      record_of(log, 23 * 3600000 + 50 * 60000, 20 * 60000, 1, "x", std::nullopt);
  record.start_days_before = 1;
  write_silence_fields(record, written.writer.get());
  written.writer->end_record();
  EXPECT_NE(written.flushed().find("\"start_at\":\"2026-12-31T23:50:00.000\","
                                   "\"end_at\":\"2027-01-01T00:20:00.000\"}"),
            std::string::npos);
}

// A record kind whose field is made from the values (here a stamp written
// with its day) cannot be a template: it would hold the first record's.
class StampWithItsDay : public JsonLinesWriter {
 public:
  using JsonLinesWriter::JsonLinesWriter;
  void text_field(std::string_view name, std::string_view text) override {
    JsonLinesWriter::text_field(name, text);
    if (name == "start") JsonLinesWriter::text_field("start_at", "2026-12-21T" + std::string(text));
  }
};

TEST(SilenceRecordTemplate, IsNotUsedWhereAFieldIsMadeFromTheValues) {
  std::string text;
  ReportBuffer buffer([&text](std::string_view part) {
    text += part;
    return true;
  });
  StampWithItsDay writer(&buffer);
  const DayLog log = DayLog::of_day("261221");
  SilenceRecordTemplate record_template;
  record_template.make(record_of(log, 0, 0, 1, "", std::nullopt), &writer);
  EXPECT_FALSE(record_template.usable());
  bool written;
  EXPECT_FALSE(record_template.write(record_of(log, 1000, 2000, 2, "x", std::nullopt), "x", &writer,
                                     &written));
  buffer.flush();
  EXPECT_EQ(text, "");
}

/// Copies the plain run of `text`, `json_run` bytes, as a JSON string holds
/// it, and all of `text` a step at a time, into room marked after it: each
/// copy holds its bytes, and none is written past `text`.
void expect_copies(const std::string& text, size_t json_run) {
  std::string room(text.size() + 32, '#');
  EXPECT_EQ(plain_bytes::copy_json_run(text, room.data()), json_run) << text.size();
  EXPECT_EQ(room.substr(0, json_run), text.substr(0, json_run));
  EXPECT_EQ(room.substr(text.size()), std::string(32, '#'));
  std::string copy(text.size() + 32, '#');
  EXPECT_EQ(plain_bytes::copy_steps(text, copy.data()), copy.data() + text.size());
  EXPECT_EQ(copy, text + std::string(32, '#'));
}

TEST(PlainBytes, RunsEndAtTheFirstByteToEscapeOrQuote) {
  // Every length around a step, the byte at every place.
  for (size_t size = 0; size <= 40; ++size) {
    for (size_t at = 0; at <= size; ++at) {
      for (const unsigned char byte : {0x00, 0x09, 0x0a, 0x0d, 0x1f, 0x20, 0x22, 0x2c, 0x3b, 0x5c,
                                       0x7c, 0x7e, 0x7f, 0x80, 0xff}) {
        std::string text(size, 'a');
        if (at < size) text[at] = static_cast<char>(byte);
        const bool json_plain = at == size || plain_bytes::is_json_plain(byte);
        EXPECT_EQ(plain_bytes::json_plain_run(text), json_plain ? size : at) << size << " " << at;
        for (const char separator : {',', ';', '|', '\t'}) {
          const bool csv_plain =
              at == size || plain_bytes::is_csv_plain(byte, static_cast<unsigned char>(separator));
          EXPECT_EQ(plain_bytes::csv_plain_run(text, separator), csv_plain ? size : at);
          const bool unquoted = at == size || (byte != static_cast<unsigned char>(separator) &&
                                               byte != '"' && byte != '\r' && byte != '\n');
          EXPECT_EQ(plain_bytes::csv_unquoted_run(text, separator), unquoted ? size : at);
          const auto sep = static_cast<unsigned char>(separator);
          const bool csv_text = at == size || (plain_bytes::is_csv_text(byte) && byte != '"');
          std::string room(size + 32, '#');
          bool quoted = false;
          const char* end = plain_bytes::copy_csv_text(text, separator, room.data(), &quoted);
          EXPECT_EQ(room.substr(size), std::string(32, '#'));
          // Eight bytes at a time, a tab is told apart from the controls only
          // byte by byte: it may be found a byte to write otherwise.
          if (plain_bytes::kStep == 16 || end != nullptr) {
            EXPECT_EQ(end != nullptr, csv_text) << size << " " << at << " " << separator;
          }
          if (end != nullptr) {
            EXPECT_EQ(room.substr(0, size), text);
            EXPECT_EQ(quoted, at < size && byte == sep) << size << " " << at;
          }
        }
        EXPECT_EQ(plain_bytes::ascii_run(text), at == size || byte < 0x80 ? size : at);
        expect_copies(text, json_plain ? size : at);
      }
    }
  }
}

}  // namespace
