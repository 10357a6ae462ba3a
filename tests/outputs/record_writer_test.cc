// Copyright 2026 The gap_report authors.

#include "outputs/record_writer.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "days/day_log.h"
#include "outputs/silence_record.h"
#include "outputs/summary_table.h"
#include "outputs/windows_1252.h"
#include "scan/report_buffer.h"

namespace {

/// The records written into a string.
class Output {
 public:
  // The buffer's callback holds a pointer to this object, so an Output has to stay where it was
  // built and outlive each writer given this pointer.
  ReportBuffer* buffer() { return &buffer_; }
  // Flushes first, since bytes still waiting in the buffer have not reached text_ yet. Nothing
  // clears text_, so a later call returns the earlier output again with the new output after it.
  std::string text() {
    buffer_.flush();
    return text_;
  }

 private:
  std::string text_;
  // Declared after text_ on purpose: members are built in order and destroyed in reverse, so the
  // string the callback appends to exists for the buffer's whole life.
  ReportBuffer buffer_{[this](std::string_view part) {
    text_ += part;
    return true;
  }};
};

/// A silence on 261221 from 06:00:02'115 to 06:00:40'900, ended by line 6.
void write_silence(std::string_view line, RecordWriter* writer, const DayLog& log) {
  // The start is 21600000 + 2115 = 21602115 ms and the end 21640900 ms, which gives the gap of
  // 38785 ms that the expected rows and objects below contain.
  SilenceRecord record;
  record.log = &log;
  record.start_ms = 6 * 3600000 + 2115;
  record.end_ms = 6 * 3600000 + 40900;
  record.gap_ms = record.end_ms - record.start_ms;
  record.line_number = 6;
  // Captures a view, not the text, so the caller's string must live until write_silence_fields has
  // run this. The halves are split by size / 2: for "x" the first part is empty and the second
  // holds it all, so a writer cannot take the first part handed over for the start of the text.
  record.write_line = [line](RecordWriter* w) {
    // In two parts, as a line read in parts is handed over.
    w->log_text(line.substr(0, line.size() / 2));
    w->log_text(line.substr(line.size() / 2));
  };
  // Writes the fields alone; the record is closed by end_record, which the caller of
  // write_silence_fields has to call itself.
  write_silence_fields(record, writer);
  writer->end_record();
}

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no printable character in the code page and become
// the control characters of the same number, so no input byte is lost. The others are looked up:
// 0x80 gives U+20AC and 0x93 gives U+201C.
TEST(Windows1252, KeepsEveryByteAsACharacter) {
  std::string utf8;
  append_windows_1252_as_utf8("a\x80\x81\x8D\x8F\x90\x9D\x93\xA0\xE9\xFF", &utf8);
  EXPECT_EQ(utf8, "a\u20AC\u0081\u008D\u008F\u0090\u009D\u201C\u00A0\u00E9\u00FF");
  for (int byte = 0; byte < 256; ++byte) {
    // The control check is made on the converted character, not on the byte: 0x80 counts as
    // printable because it has become U+20AC, while 0x81 stays U+0081 and is a control.
    const char32_t character = windows_1252_character(static_cast<unsigned char>(byte));
    EXPECT_EQ(is_control_character(character), byte < 0x20 || byte == 0x7F || byte == 0x81 ||
                                                   byte == 0x8D || byte == 0x8F || byte == 0x90 ||
                                                   byte == 0x9D)
        << byte;
  }
}

TEST(CsvWriter, WritesRfc4180RowsWithAHeaderAndAFormulaGuard) {
  struct Case {
    const char* name;
    std::string line;
    std::string field;  ///< the line's field as written
  };
  // Controls are written as their pictures from U+2400 on, so 0x1F becomes U+241F and 0x7F becomes
  // U+2421; only the tab stays. A leading CR therefore needs no apostrophe, while a leading tab
  // does. The apostrophe goes in before quoting: =HYPERLINK("x") is guarded first, then its quotes
  // are doubled and the whole field is quoted. The NUL case gives its length, as a plain literal
  // would end at the NUL.
  const Case cases[] = {
      {"plain", "EQP 06:00:40'900 SENSOR READ LATE", "EQP 06:00:40'900 SENSOR READ LATE"},
      {"a comma", "a,b", "\"a,b\""},
      {"a quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a CR inside", "a\rb", "a\u240Db"},
      {"a NUL", std::string("a\0b", 3), "a\u2400b"},
      {"controls", "\x01\x1F\x7F\n", "\u2401\u241F\u2421\u240A"},
      {"a tab inside", "a\tb", "a\tb"},
      {"a formula", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"plus", "+1", "'+1"},
      {"minus", "-1", "'-1"},
      {"at", "@SUM(A1)", "'@SUM(A1)"},
      {"a tab first", "\tx", "'\tx"},
      {"a CR first", "\rx", "\u240Dx"},
      {"windows-1252", "caf\xE9 \x80", "caf\u00E9 \u20AC"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Output out;
    CsvWriter writer(out.buffer(), ',', silence_field_names(), false);
    // The byte order mark and the column names come from this call alone; the tests below that
    // skip it expect neither.
    ASSERT_TRUE(writer.write_header());
    write_silence(c.line, &writer, DayLog::of_day("261221"));
    EXPECT_EQ(out.text(),
              "\xEF\xBB\xBF"
              "day,date,start,end,gap_ms,line_number,line,start_at,end_at\r\n"
              "261221,2026-12-21,06:00:02'115,06:00:40'900,38785,6," +
                  c.field + ",2026-12-21T06:00:02.115,2026-12-21T06:00:40.900\r\n");
  }
}

TEST(CsvWriter, UsesTheSeparatorGivenAndLeavesNumbersAlone) {
  Output out;
  CsvWriter writer(out.buffer(), ';', silence_field_names(), false);
  // The log's name passes through the same guard and quoting as the line, so "=old;log" gains
  // both. Having no date, the log leaves date, start_at and end_at empty, but their separators
  // stay so that the columns keep their places. In "a;b,c" it is the semicolon that calls for
  // quotes here, not the comma.
  write_silence("a;b,c", &writer, DayLog::of_file("=old;log"));
  EXPECT_EQ(out.text(), "\"'=old;log\";;06:00:02'115;06:00:40'900;38785;6;\"a;b,c\";;\r\n");

  // Where ';' parts the fields, the comma is the decimal mark.
  for (const char separator : {',', ';', '|', '\t'}) {
    Output negative;
    CsvWriter numbers(negative.buffer(), separator, {}, false);
    numbers.begin_record("x");
    numbers.number_field("n", -5);
    // A negative number gets no apostrophe, unlike the text "-1" in the cases above: the guard is
    // for text, and a guarded number would no longer be read as one.
    numbers.decimal_field("d", -31, 4);
    // The value is a whole number and the last argument its count of decimals: -31 with 4 is
    // -0.0031, and 2199 with 6 is 0.002199. The sign and the zeros after the mark have to be
    // filled in.
    numbers.decimal_field("e", 2199, 6);
    numbers.end_record();
    const std::string s(1, separator);
    EXPECT_EQ(negative.text(), separator == ';' ? "-5;-0,0031;0,002199\r\n"
                                                : "-5" + s + "-0.0031" + s + "0.002199\r\n");
  }
}

TEST(CsvWriter, QuotesALineTooLongToHoldAndKeepsItWhole) {
  // The line holds no comma, quote or control, so a short one like it would go out bare; the
  // quotes expected below come from its length alone. The leading minus checks that the guard
  // still lands inside the quotes, and the final 0x80 that bytes are converted right to the end.
  const std::string line = "-" + std::string(200000, 'x') + "\x80";
  Output out;
  CsvWriter writer(out.buffer(), ',', silence_field_names(), false);
  write_silence(line, &writer, DayLog::of_day("261221"));
  EXPECT_EQ(out.text(), "261221,2026-12-21,06:00:02'115,06:00:40'900,38785,6,\"'-" +
                            std::string(200000, 'x') +
                            "\u20AC\",2026-12-21T06:00:02.115,2026-12-21T06:00:40.900\r\n");
}

TEST(JsonLinesWriter, WritesOneObjectALineWithControlsEscaped) {
  Output out;
  JsonLinesWriter writer(out.buffer());
  write_silence("a \"q\" \\ \t\x01\x7F\x81\x9D\xE9\x80", &writer, DayLog::of_file("old.log"));
  // A second record through the same writer shows that the first object was closed with its line
  // feed and that no comma carries over between them.
  write_silence("x", &writer, DayLog::of_day("261221"));
  EXPECT_EQ(out.text(),
            "{\"type\":\"silence\",\"day\":\"old.log\",\"date\":null,\"start\":\"06:00:02'115\","
            "\"end\":\"06:00:40'900\",\"gap_ms\":38785,\"line_number\":6,"
            "\"line\":\"a \\\"q\\\" \\\\ \\t\\u0001\\u007f\\u0081\\u009d\u00E9\u20AC\","
            "\"start_at\":null,\"end_at\":null}\n"
            "{\"type\":\"silence\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"start\":"
            "\"06:00:02'115\",\"end\":\"06:00:40'900\",\"gap_ms\":38785,\"line_number\":6,"
            "\"line\":\"x\",\"start_at\":\"2026-12-21T06:00:02.115\","
            "\"end_at\":\"2026-12-21T06:00:40.900\"}\n");
}

TEST(ArgumentAsUtf8, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
  EXPECT_EQ(argument_as_utf8("caf\u00E9"), "caf\u00E9");
  // A lone 0xE9 opens a UTF-8 sequence that never finishes, so the whole argument is read as
  // Windows-1252 instead.
  EXPECT_EQ(argument_as_utf8("caf\xE9"), "caf\u00E9");
  EXPECT_EQ(argument_as_utf8("\xC0\x80"), "\u00C0\u20AC");  // an overlong NUL is no UTF-8
}

TEST(DaySummary, AddsUpTheDaysAndWritesEachKindOfRecord) {
  DaySummary first;
  // A line without a time counts among the 4 lines but sets no time: the first stamp expected is
  // 00:00:01'000, not midnight.
  first.add_line(0, false);
  first.add_line(1000, true);
  first.add_line(61000, true);
  first.add_silence(1000, 61000, 60000);
  first.add_line(70000, true);
  DaySummary empty;
  DaySummary second;
  second.add_line(86399000, true);
  second.add_silence(70000, 86399000, 86329000);  // from the day before, across midnight
  // Starts at no days, so that the share is taken over the days added. The empty day counts as
  // well: 60000 + 86329000 = 86389000 ms over 3 days of 86400000 ms is 0.333291. Adding the empty
  // day must also leave the first and last stamps alone.
  DaySummary total(0);
  for (const DaySummary* day : {&first, &empty, &second})
    total.add(*day);

  Output out;
  JsonLinesWriter writer(out.buffer());
  write_summary_record("summary", "261221", "2026-12-21", first, &writer);
  writer.end_record();
  write_summary_record("summary", "261222", "2026-12-22", empty, &writer);
  writer.end_record();
  // The total belongs to no single day: the empty day and date come out as null.
  write_summary_record("total", "", "", total, &writer);
  writer.end_record();
  EXPECT_EQ(out.text(),
            "{\"type\":\"summary\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"lines\":4,"
            "\"silences\":1,\"silent_ms\":60000,\"longest_ms\":60000,"
            "\"longest_start\":\"00:00:01'000\",\"longest_end\":\"00:01:01'000\","
            "\"first\":\"00:00:01'000\",\"last\":\"00:01:10'000\",\"silent_share\":0.000694}\n"
            "{\"type\":\"summary\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"lines\":0,"
            "\"silences\":0,\"silent_ms\":0,\"longest_ms\":0,\"longest_start\":null,"
            "\"longest_end\":null,\"first\":null,\"last\":null,\"silent_share\":0.000000}\n"
            "{\"type\":\"total\",\"day\":null,\"date\":null,\"lines\":5,\"silences\":2,"
            "\"silent_ms\":86389000,\"longest_ms\":86329000,"
            "\"longest_start\":\"00:01:10'000\",\"longest_end\":\"23:59:59'000\","
            "\"first\":\"00:00:01'000\",\"last\":\"23:59:59'000\",\"silent_share\":0.333291}\n");
  // The table rounds the share to a hundredth of a percent: 60000 of 86400000 ms is 0.0694%, shown
  // as 0.07%.
  EXPECT_EQ(summary_table_row("2026-12-21", "261221", first),
            "2026-12-21          4         1        60000       60000 00:00:01'000  00:01:01'000  "
            "00:00:01'000  00:01:10'000    0.07%  261221\n");
  EXPECT_EQ(summary_table_heading().find("date "), 0u);
}

}  // namespace
