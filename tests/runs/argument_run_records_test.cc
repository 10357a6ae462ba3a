// Copyright 2026 The gap_report authors.
//
// --format's records (CSV and JSON Lines) and --summary's table and records.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

std::vector<ArgCase> records_rows() {
  return {
      // --format: records.
      as_bytes(over_logs(
          "CsvWithHeaderBomAndCrLf", {"--format", "csv", "261221", "30"},
          {{day_log_name("261221"),
            "EQP 10:00:00'000 A B C\r\nEQP 10:01:00'000 =1+2,\"x\" B C\r\n"}},
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line\r\n"
          "261221,2026-12-21,10:00:00'000,10:01:00'000,60000,2,\"EQP 10:01:00'000 =1+2,\"\"x\"\" B "
          "C\"\r\n")),
      as_bytes(over_logs("CsvWithSemicolonsAndAFormulaGuard",
                         {"--format=csv", "--csv-separator", ";", "--log", "=x.log", "30"},
                         {{"=x.log", ev("10:00:00'000") + ev("10:01:00'000")}},
                         "\xEF\xBB\xBF"
                         "day;date;start;end;gap_ms;line_number;line\r\n"
                         "'=x.log;;10:00:00'000;10:01:00'000;60000;2;" +
                             ev("10:01:00'000").substr(0, ev("10:01:00'000").size() - 1) + "\r\n")),
      as_bytes(
          over_logs("JsonLinesAcrossMidnight", {"--format", "jsonl", "261221", "261222", "30"},
                    {{day_log_name("261221"), ev("23:50:00'000")},
                     {day_log_name("261222"),
                      "EQP 00:20:00'000 \x93"
                      "caf\xE9\x94 \x81\t B C\n"}},
                    "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":"
                    "\"23:50:00'000\","
                    "\"end\":\"00:20:00'000\",\"gap_ms\":1800000,\"line_number\":1,\"line\":\"EQP "
                    "00:20:00'000 \u201Ccaf\u00E9\u201D \\u0081\\t B C\"}\n")),
      over_logs("RecordsNameTheMissingLog", {"--format", "jsonl", "261221", "30"}, {}, "", 1,
                about("./Log/Log[261221]/EQP_LOG261221.log", cannot_open_because("no such file"))),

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
      as_bytes(over_logs(
          "SummaryRecords", {"--summary", "--format", "jsonl", "261221", "261222", "30"},
          {{day_log_name("261221"), ev("23:00:00'000")},
           {day_log_name("261222"), ev("01:00:00'000")}},
          "{\"type\":\"summary\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"lines\":1,"
          "\"silences\":0,\"silent_ms\":0,\"longest_ms\":0,\"longest_start\":null,"
          "\"longest_end\":null,\"first\":\"23:00:00'000\",\"last\":\"23:00:00'000\","
          "\"silent_share\":0.000000}\n"
          "{\"type\":\"summary\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"lines\":1,"
          "\"silences\":1,\"silent_ms\":7200000,\"longest_ms\":7200000,"
          "\"longest_start\":\"23:00:00'000\",\"longest_end\":\"01:00:00'000\","
          "\"first\":\"01:00:00'000\",\"last\":\"01:00:00'000\",\"silent_share\":0.083333}\n"
          "{\"type\":\"total\",\"day\":null,\"date\":null,\"lines\":2,\"silences\":1,"
          "\"silent_ms\":7200000,\"longest_ms\":7200000,\"longest_start\":\"23:00:00'000\","
          "\"longest_end\":\"01:00:00'000\",\"first\":\"23:00:00'000\","
          "\"last\":\"01:00:00'000\",\"silent_share\":0.041667}\n")),

  };
}

INSTANTIATE_TEST_SUITE_P(Records, ArgumentModeRun, ::testing::ValuesIn(records_rows()), row_name);

}  // namespace
