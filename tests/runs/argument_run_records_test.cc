// Copyright 2026 The gap_report authors.
//
// --format's records (CSV and JSON Lines) and --summary's table and records.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "days/day_log.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

/// The message of a day's missing log, and the reason its record gives.
std::string missing_message(const std::string& day) {
  // The path comes from build_log_path, while the rows below spell the same day's path out in
  // their records, as in ./Log/Log[261221]/EQP_LOG261221.log, so a change to where a day's log
  // lies has to be made in those literals too. The rows that leave a day without a log expect this
  // text on standard error together with status 1, whatever form standard output takes: JSON
  // Lines, CSV or the summary's table. Pass the six digits of the day as the run's arguments give
  // them.
  return about(build_log_path(day), cannot_open_because("no such file"));
}
// Spliced as it stands into the expected table, CSV and JSON Lines. That works because the text
// holds no double quote, backslash, comma, semicolon or control character, so neither CSV quoting
// nor JSON escaping changes it; wording that brought one in would need a separate expected form
// for each format. It is a literal of its own, not taken from missing_message, so the two have to
// be kept in step by hand. Rows that join it to a string literal wrap that literal in std::string
// first, since two character arrays cannot be added with +.
constexpr char kMissingReason[] = "Can not open the file !! (no such file)";

// Each over_logs row gives a name, the arguments, the logs to lay out and the exact standard
// output, then the status and standard error where the run is to fail. Some literals are split or
// measured for a reason. A \x escape takes in every hex digit after it, so the byte order mark
// stands apart from "day" and \x93 from "caf"; joined, they would form one oversized escape. Lines
// with a NUL inside are built with an explicit length, 32 and 26 bytes with the line feed, because
// a plain C string would end at the NUL. Recount the length when editing such a line.
std::vector<ArgCase> records_rows() {
  // The numbers follow from the logs. 23:50 on 30 December to 00:20 on 1 January is 24 h 30 min,
  // gap_ms 88200000. In a summary, longest_ms is the whole silence and silent_ms only the part
  // within the day: from 23:00 on the 22nd to 12:00 on the 24th is 133200000 ms, of which the 24th
  // counts 43200000, or 50.00%. The total divides by the days whose logs were read: an empty log
  // counts, so 6 h over two days is 12.50%, but a missing one does not, so the same 6 h beside a
  // missing day stays 25.00%.
  return {
      // --format: records.
      as_bytes(over_logs(
          "CsvWithHeaderBomAndCrLf", {"--format", "csv", "261221", "30"},
          {{day_log_name("261221"),
            "EQP 10:00:00'000 A B C\r\nEQP 10:01:00'000 =1+2,\"x\" B C\r\n"}},
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line,start_at,end_at\r\n"
          "261221,2026-12-21,10:00:00'000,10:01:00'000,60000,2,\"EQP 10:01:00'000 =1+2,\"\"x\"\" B "
          "C\",2026-12-21T10:00:00.000,2026-12-21T10:01:00.000\r\n")),
      as_bytes(over_logs("CsvWithSemicolonsAndAFormulaGuard",
                         {"--format=csv", "--csv-separator", ";", "--log", "=x.log", "30"},
                         {{"=x.log", ev("10:00:00'000") + ev("10:01:00'000")}},
                         "\xEF\xBB\xBF"
                         "day;date;start;end;gap_ms;line_number;line;start_at;end_at\r\n"
                         "'=x.log;;10:00:00'000;10:01:00'000;60000;2;" +
                             without_lf(ev("10:01:00'000")) + ";;\r\n")),
      // The start's date is the day before's, across midnight; the days
      // before's through a day whose log holds no time, across the year's end.
      as_bytes(
          over_logs("JsonLinesAcrossMidnight", {"--format", "jsonl", "261221", "261222", "30"},
                    {{day_log_name("261221"), ev("23:50:00'000")},
                     {day_log_name("261222"),
                      "EQP 00:20:00'000 \x93"
                      "caf\xE9\x94 \x81\t B C\n"}},
                    "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":"
                    "\"23:50:00'000\","
                    "\"end\":\"00:20:00'000\",\"gap_ms\":1800000,\"line_number\":1,\"line\":\"EQP "
                    "00:20:00'000 \u201Ccaf\u00E9\u201D \\u0081\\t B C\","
                    "\"start_at\":\"2026-12-21T23:50:00.000\","
                    "\"end_at\":\"2026-12-22T00:20:00.000\"}\n")),
      as_bytes(over_logs(
          "JsonLinesAcrossTheYearsEndAndAnEmptyDay",
          {"--format", "jsonl", "--from", "261230", "--to", "270101", "30"},
          {{day_log_name("261230"), ev("23:50:00'000")},
           {day_log_name("261231"), "no time\n"},
           {day_log_name("270101"), ev("00:20:00'000")}},
          "{\"type\":\"silence\",\"day\":\"270101\",\"date\":\"2027-01-01\",\"start\":"
          "\"23:50:00'000\",\"end\":\"00:20:00'000\",\"gap_ms\":88200000,\"line_number\":1,"
          "\"line\":\"EQP 00:20:00'000 MOTOR RUN OK\",\"start_at\":\"2026-12-30T23:50:00.000\","
          "\"end_at\":\"2027-01-01T00:20:00.000\"}\n")),
      as_bytes(over_logs(
          "CsvAcrossMidnight", {"--format", "csv", "261231", "270101", "30"},
          {{day_log_name("261231"), ev("08:03:10'000") + ev("23:59:59'999")},
           {day_log_name("270101"), ev("00:10:00'000")}},
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line,start_at,end_at\r\n"
          "261231,2026-12-31,08:03:10'000,23:59:59'999,57409999,2,EQP 23:59:59'999 MOTOR RUN OK,"
          "2026-12-31T08:03:10.000,2026-12-31T23:59:59.999\r\n"
          "270101,2027-01-01,23:59:59'999,00:10:00'000,600001,1,EQP 00:10:00'000 MOTOR RUN OK,"
          "2026-12-31T23:59:59.999,2027-01-01T00:10:00.000\r\n")),
      // No control character but the tab reaches a CSV field: each is its
      // picture. JSON escapes them.
      as_bytes(over_logs(
          "CsvWritesControlCharactersAsTheirPictures", {"--format", "csv", "261221", "30"},
          {{day_log_name("261221"),
            ev("10:00:00'000") + std::string("EQP 10:01:00'000 A\0B\x1b[1m\x7f\tC\rD E\n", 32)}},
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line,start_at,end_at\r\n"
          "261221,2026-12-21,10:00:00'000,10:01:00'000,60000,2,"
          "EQP 10:01:00'000 A\u2400B\u241B[1m\u2421\tC\u240DD E,"
          "2026-12-21T10:00:00.000,2026-12-21T10:01:00.000\r\n")),
      as_bytes(over_logs(
          "JsonLinesEscapesControlCharacters", {"--format", "jsonl", "--log", "a.log", "30"},
          {{"a.log", ev("10:00:00'000") + std::string("EQP 10:01:00'000 A\0B\x7f\tC\rD\n", 26)}},
          "{\"type\":\"silence\",\"day\":\"a.log\",\"date\":null,\"start\":\"10:00:00'000\","
          "\"end\":\"10:01:00'000\",\"gap_ms\":60000,\"line_number\":2,"
          "\"line\":\"EQP 10:01:00'000 A\\u0000B\\u007f\\tC\\rD\",\"start_at\":null,"
          "\"end_at\":null}\n")),

      // A log that cannot be read leaves a record among the JSON Lines; the
      // silences' CSV, whose rows are silences, leaves it to standard error.
      as_bytes(over_logs("RecordsNameTheMissingLog", {"--format", "jsonl", "261221", "30"}, {},
                         std::string("{\"type\":\"missing\",\"day\":\"261221\",\"date\":"
                                     "\"2026-12-21\",\"path\":\"./Log/Log[261221]/"
                                     "EQP_LOG261221.log\",\"reason\":\"") +
                             kMissingReason + "\"}\n",
                         1, missing_message("261221"))),
      as_bytes(over_logs("CsvLeavesTheMissingLogToStandardError",
                         {"--format", "csv", "261221", "30"}, {},
                         "\xEF\xBB\xBF"
                         "day,date,start,end,gap_ms,line_number,line,start_at,end_at\r\n",
                         1, missing_message("261221"))),
      as_bytes(with(ArgCase{"RecordsNameTheUnreadableLog",
                            {"--format", "jsonl", "--log", "logs/old.log", "30"},
                            "",
                            "{\"type\":\"unreadable\",\"day\":\"logs/old.log\",\"date\":null,"
                            "\"path\":\"logs/old.log\",\"reason\":\"Can not read the file !!\"}\n",
                            1,
                            "gap_report: logs/old.log: Can not read the file !!\n",
                            LogAt::kUnreadable,
                            Only::kPosix},
                    [](ArgCase* c) { c->only_because = "/proc/self/mem stands for the log"; })),

      // --summary.
      over_logs("SummaryTable", {"--summary", "261221", "261222", "30"},
                {{day_log_name("261221"), ev("06:00:00'000") + "note\n" + ev("12:00:00'000")},
                 {day_log_name("261222"), ""}},
                "date            lines  silences    silent_ms  longest_ms longest_start "
                "longest_end   first         last           silent  day\n"
                "2026-12-21          3         1     21600000    21600000 06:00:00'000  "
                "12:00:00'000  06:00:00'000  12:00:00'000   25.00%  261221\n"
                "2026-12-22          0         0            0           0 -             -     "
                "        -             -               0.00%  261222\n"
                "-                   3         1     21600000    21600000 06:00:00'000  "
                "12:00:00'000  06:00:00'000  12:00:00'000   12.50%  total\n"),
      // A silence across midnight counts whole among the silences of the day
      // that ends it, but its time only from midnight on: no day is silent
      // for more than all of it, and the total is the days' sum.
      over_logs("SummaryCountsTheTimeWithinEachDay",
                {"--summary", "--from", "261221", "--to", "261224", "30"},
                {{day_log_name("261221"), ev("00:00:01'000")},
                 {day_log_name("261222"), ev("23:00:00'000")},
                 {day_log_name("261223"), ""},
                 {day_log_name("261224"), ev("12:00:00'000")}},
                "date            lines  silences    silent_ms  longest_ms longest_start "
                "longest_end   first         last           silent  day\n"
                "2026-12-21          1         0            0           0 -             -     "
                "        00:00:01'000  00:00:01'000    0.00%  261221\n"
                "2026-12-22          1         1     82800000   169199000 00:00:01'000  "
                "23:00:00'000  23:00:00'000  23:00:00'000   95.83%  261222\n"
                "2026-12-23          0         0            0           0 -             -     "
                "        -             -               0.00%  261223\n"
                "2026-12-24          1         1     43200000   133200000 23:00:00'000  "
                "12:00:00'000  12:00:00'000  12:00:00'000   50.00%  261224\n"
                "-                   3         2    126000000   169199000 00:00:01'000  "
                "23:00:00'000  00:00:01'000  12:00:00'000   36.46%  total\n"),
      // A missing day has a row of its own, in every form.
      over_logs("SummaryTableHasARowForAMissingDay", {"--summary", "261221", "261222", "30"},
                {{day_log_name("261221"), ev("06:00:00'000") + ev("12:00:00'000")}},
                std::string("date            lines  silences    silent_ms  longest_ms "
                            "longest_start longest_end   first         last           silent  "
                            "day\n"
                            "2026-12-21          2         1     21600000    21600000 "
                            "06:00:00'000  12:00:00'000  06:00:00'000  12:00:00'000   25.00%  "
                            "261221\n"
                            "2026-12-22          -         -            -           - -        "
                            "     -             -             -                   -  261222 "
                            "missing: ") +
                    kMissingReason +
                    "\n"
                    "-                   2         1     21600000    21600000 06:00:00'000  "
                    "12:00:00'000  06:00:00'000  12:00:00'000   25.00%  total\n",
                1, missing_message("261222")),
      // Where ';' parts the fields, the share's decimal mark is a comma.
      as_bytes(over_logs(
          "SummaryCsvWithSemicolonsAndAMissingDay",
          {"--summary", "--format", "csv", "--csv-separator", ";", "261221", "261222", "30"},
          {{day_log_name("261221"), ev("06:00:00'000") + ev("06:03:10'000")}},
          std::string("\xEF\xBB\xBF"
                      "type;day;date;lines;silences;silent_ms;longest_ms;longest_start;"
                      "longest_end;first;last;silent_share;path;reason\r\n"
                      "summary;261221;2026-12-21;2;1;190000;190000;06:00:00'000;06:03:10'000;"
                      "06:00:00'000;06:03:10'000;0,002199;./Log/Log[261221]/EQP_LOG261221.log;\r\n"
                      "missing;261222;2026-12-22;;;;;;;;;;./Log/Log[261222]/EQP_LOG261222.log;") +
              kMissingReason +
              "\r\n"
              "total;;;2;1;190000;190000;06:00:00'000;06:03:10'000;06:00:00'000;06:03:10'000;"
              "0,002199;;\r\n",
          1, missing_message("261222"))),
      as_bytes(over_logs(
          "SummaryRecords", {"--summary", "--format", "jsonl", "261221", "261222", "261223", "30"},
          {{day_log_name("261221"), ev("23:00:00'000")},
           {day_log_name("261222"), ev("01:00:00'000")}},
          std::string(
              "{\"type\":\"summary\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"lines\":1,"
              "\"silences\":0,\"silent_ms\":0,\"longest_ms\":0,\"longest_start\":null,"
              "\"longest_end\":null,\"first\":\"23:00:00'000\",\"last\":\"23:00:00'000\","
              "\"silent_share\":0.000000,\"path\":\"./Log/Log[261221]/EQP_LOG261221.log\","
              "\"reason\":null}\n"
              "{\"type\":\"summary\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"lines\":1,"
              "\"silences\":1,\"silent_ms\":3600000,\"longest_ms\":7200000,"
              "\"longest_start\":\"23:00:00'000\",\"longest_end\":\"01:00:00'000\","
              "\"first\":\"01:00:00'000\",\"last\":\"01:00:00'000\",\"silent_share\":0.041667,"
              "\"path\":\"./Log/Log[261222]/EQP_LOG261222.log\",\"reason\":null}\n"
              "{\"type\":\"missing\",\"day\":\"261223\",\"date\":\"2026-12-23\",\"lines\":null,"
              "\"silences\":null,\"silent_ms\":null,\"longest_ms\":null,\"longest_start\":null,"
              "\"longest_end\":null,\"first\":null,\"last\":null,\"silent_share\":null,"
              "\"path\":\"./Log/Log[261223]/EQP_LOG261223.log\",\"reason\":\"") +
              kMissingReason +
              "\"}\n"
              "{\"type\":\"total\",\"day\":null,\"date\":null,\"lines\":2,\"silences\":1,"
              "\"silent_ms\":3600000,\"longest_ms\":7200000,\"longest_start\":\"23:00:00'000\","
              "\"longest_end\":\"01:00:00'000\",\"first\":\"23:00:00'000\","
              "\"last\":\"01:00:00'000\",\"silent_share\":0.020833,\"path\":null,"
              "\"reason\":null}\n",
          1, missing_message("261223"))),
      as_bytes(with(ArgCase{"SummaryRecordsOfAnUnreadableLog",
                            {"--summary", "--format", "jsonl", "--log", "logs/old.log", "30"},
                            "",
                            "{\"type\":\"summary\",\"day\":\"logs/old.log\",\"date\":null,"
                            "\"lines\":0,\"silences\":0,\"silent_ms\":0,\"longest_ms\":0,"
                            "\"longest_start\":null,\"longest_end\":null,\"first\":null,"
                            "\"last\":null,\"silent_share\":0.000000,\"path\":\"logs/old.log\","
                            "\"reason\":null}\n"
                            "{\"type\":\"unreadable\",\"day\":\"logs/old.log\",\"date\":null,"
                            "\"lines\":null,\"silences\":null,\"silent_ms\":null,"
                            "\"longest_ms\":null,\"longest_start\":null,\"longest_end\":null,"
                            "\"first\":null,\"last\":null,\"silent_share\":null,"
                            "\"path\":\"logs/old.log\",\"reason\":\"Can not read the file !!\"}\n"
                            "{\"type\":\"total\",\"day\":null,\"date\":null,\"lines\":0,"
                            "\"silences\":0,\"silent_ms\":0,\"longest_ms\":0,"
                            "\"longest_start\":null,\"longest_end\":null,\"first\":null,"
                            "\"last\":null,\"silent_share\":0.000000,\"path\":null,"
                            "\"reason\":null}\n",
                            1,
                            "gap_report: logs/old.log: Can not read the file !!\n",
                            LogAt::kUnreadable,
                            Only::kPosix},
                    [](ArgCase* c) { c->only_because = "/proc/self/mem stands for the log"; })),
  };
}

// Runs the shared ArgumentModeRun tests once for each row above. The prefix Records sets these
// instances apart from those the other tables make of the same suite, such as PerUnit and
// PlannedRecords, and can be used in a --gtest_filter to run this table alone. row_name supplies
// the last part of each test's name; googletest needs those names to be unique within the
// instantiation and made of letters, digits and underscores, so a new row must not reuse a name or
// put a space or a dash in it. ValuesIn copies the rows, so passing the temporary vector is fine.
INSTANTIATE_TEST_SUITE_P(Records, ArgumentModeRun, ::testing::ValuesIn(records_rows()), row_name);

}  // namespace
