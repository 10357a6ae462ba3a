// Copyright 2026 The gap_report authors.
//
// --per-unit: each unit measured from its own line before, in the report, the
// records, the summary and the page, and over several days.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

std::vector<ArgCase> per_unit_rows() {
  // Three units at threshold 30, the whole log never silent for more than
  // 30 s: VALVE goes quiet while the others talk, then never comes back;
  // SENSOR's long silence ends in a start event, its next one is reported;
  // a note without a time keeps VALVE's time and unit, so ends nothing.
  const std::string units_log =
      unit_ev("08:00:00'000", "MOTOR") + unit_ev("08:00:05'000", "SENSOR") +
      unit_ev("08:00:10'000", "VALVE") + unit_ev("08:00:20'000", "MOTOR") +
      unit_ev("08:00:40'000", "MOTOR") + unit_ev("08:00:50'000", "VALVE") +
      "shift change, no time\n" + unit_ev("08:01:00'000", "MOTOR") +
      unit_ev("08:01:10'000", "SENSOR", "START") + unit_ev("08:01:20'000", "MOTOR") +
      unit_ev("08:01:30'000", "SENSOR") + unit_ev("08:01:50'000", "MOTOR") +
      unit_ev("08:02:05'000", "SENSOR", "LATE") + unit_ev("08:02:10'000", "MOTOR");
  const std::string units_report =
      unit_ev("08:00:50'000", "VALVE") + unit_ev("08:02:05'000", "SENSOR", "LATE");
  const std::string valve_to_end =
      "gap_report: unit VALVE silent since 08:00:50'000, +1m20.000s to the end of the log\n";
  // FAN goes quiet for good; the last line has no unit word.
  const std::string pump_fan_log = unit_ev("10:00:00'000", "PUMP") +
                                   unit_ev("10:00:10'000", "FAN") +
                                   unit_ev("10:00:50'000", "PUMP") + "EQP 10:01:00'000\n";
  // 4,098 units speak at 10:00, and the first 4,096 again 30 s later; the
  // last two, beyond the 4,096 told apart, are measured as one.
  std::string many_units;
  for (int i = 0; i < 4098; ++i)
    many_units += unit_ev("10:00:00'000", "U" + std::to_string(i));
  for (int i = 0; i < 4096; ++i)
    many_units += unit_ev("10:00:30'000", "U" + std::to_string(i));
  many_units += unit_ev("10:00:40'000", "U4097");

  return {
      // --per-unit: each unit from its own line before.
      {"PerUnit", {"--per-unit", "261221", "30"}, units_log, units_report, 0, valve_to_end},
      {"PerUnitIsNotThePlainRule", {"261221", "30"}, units_log, ""},
      {"PerUnitWithGaps",
       {"--gap", "--per-unit", "261221", "30"},
       units_log,
       "+40.000s\t" + unit_ev("08:00:50'000", "VALVE") + "+35.000s\t" +
           unit_ev("08:02:05'000", "SENSOR", "LATE"),
       0,
       valve_to_end},
      {"PerUnitFromAPipe",
       {"--log", "-", "--per-unit", "30"},
       units_log,
       units_report,
       0,
       valve_to_end,
       LogAt::kPipe},
      {"PerUnitLongWordsCutAndNoWord",
       {"--per-unit", "--gap", "261221", "30"},
       unit_ev("08:00:00'000", "PRESSURE1") + unit_ev("08:00:20'000", "MOTOR") +
           "EQP 08:00:21'000\n" + unit_ev("08:00:40'000", "PRESSURE2") + "EQP 08:00:41'000\n" +
           "EQP 08:00:42'000  \t\n" + unit_ev("08:00:59'000", "MOTOR"),
       "+40.000s\t" + unit_ev("08:00:40'000", "PRESSURE2") + "+39.000s\t" +
           unit_ev("08:00:59'000", "MOTOR"),
       0,
       ""},
      {"PerUnitNoneSilentToTheEnd",
       {"--per-unit", "261221", "30"},
       unit_ev("08:00:00'000", "MOTOR") + "EQP 08:00:01'000\n" + unit_ev("08:00:40'000", "MOTOR"),
       unit_ev("08:00:40'000", "MOTOR"),
       0,
       "gap_report: unit (none) silent since 08:00:01'000, +39.000s to the end of the log\n"},
      {"PerUnitOverALongLine",
       {"--per-unit", "--gap", "261221", "30"},
       unit_ev("10:00:00'000", "VALVE") + ev("10:00:00'000") + huge_line() + "\n" +
           unit_ev("10:05:30'000", "VALVE"),
       "+5m00.000s\t" + huge_line() + "\n" + "+5m30.000s\t" + unit_ev("10:05:30'000", "VALVE"),
       0,
       ""},
      {"PerUnitBeyond4096Units",
       {"--per-unit", "--gap", "261221", "30"},
       many_units,
       "+40.000s\t" + unit_ev("10:00:40'000", "U4097"),
       0,
       "gap_report: more than 4096 units in the log; the units after them are measured together "
       "as one, (other units)\n"},
      // The check answers for the whole log, and refuses --per-unit as a
      // monitoring system reads it.
      {"PerUnitIsNoCheck",
       {"--check", "--per-unit", "261221", "30"},
       units_log,
       "SILENCE UNKNOWN - option --per-unit cannot be used with --check, which answers for the "
       "whole log\n",
       3,
       usage("option --per-unit cannot be used with --check, which answers for the whole log")},
      {"PerUnitPage",
       {"--per-unit", "--html", "page.html", "261221", "30"},
       units_log,
       units_report,
       0,
       valve_to_end,
       LogAt::kDayPath,
       Only::kAny,
       Output::kFile,
       // A lane for each unit, the busiest first, VALVE's silence and its
       // silence to the end in its lane.
       {"<td id=\"silence-count\">2</td>",
        "<td class=\"length\">+40.000s</td><td class=\"number\">6</td>", "id=\"unit-lanes\"",
        ">MOTOR</text>", ">SENSOR</text>",
        ">VALVE</text></g><line x1=\"112.0\" y1=\"82.0\" x2=\"1552.0\" y2=\"82.0\"></line>\n"
        "<g class=\"band\"><title>+40.000s of silence, 08:00:10'000 to 08:00:50'000",
        "<g class=\"band ongoing\"><title>+1m20.000s of silence, 08:00:50'000 to the end of the "
        "log</title>"}},

      // --per-unit with records, the summary and several days.
      as_bytes(over_logs(
          "PerUnitJsonLinesWithTheUnitAndTheOngoing",
          {"--per-unit", "--format", "jsonl", "261221", "30"},
          {{day_log_name("261221"), pump_fan_log}},
          "{\"type\":\"silence\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"start\":"
          "\"10:00:00'000\",\"end\":\"10:00:50'000\",\"gap_ms\":50000,\"line_number\":3,\"line\":"
          "\"EQP 10:00:50'000 PUMP RUN OK\",\"unit\":\"PUMP\",\"ongoing\":false,"
          "\"start_at\":\"2026-12-21T10:00:00.000\",\"end_at\":\"2026-12-21T10:00:50.000\"}\n"
          "{\"type\":\"silence\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"start\":"
          "\"10:00:10'000\",\"end\":null,\"gap_ms\":50000,\"line_number\":null,\"line\":null,"
          "\"unit\":\"FAN\",\"ongoing\":true,\"start_at\":\"2026-12-21T10:00:10.000\","
          "\"end_at\":null}\n")),
      as_bytes(over_logs(
          "PerUnitCsvWithTheUnitAndTheOngoing", {"--per-unit", "--format", "csv", "261221", "30"},
          {{day_log_name("261221"), pump_fan_log}},
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line,unit,ongoing,start_at,end_at\r\n"
          "261221,2026-12-21,10:00:00'000,10:00:50'000,50000,3,EQP 10:00:50'000 PUMP RUN OK,PUMP,"
          "false,2026-12-21T10:00:00.000,2026-12-21T10:00:50.000\r\n"
          "261221,2026-12-21,10:00:10'000,,50000,,,FAN,true,2026-12-21T10:00:10.000,\r\n")),
      over_logs(
          "PerUnitSummaryARowPerUnitThenTheDay", {"--per-unit", "--summary", "261221", "30"},
          {{day_log_name("261221"), pump_fan_log}},
          "date            lines  silences    silent_ms  longest_ms longest_start longest_end   "
          "first         last           silent  day\n"
          "2026-12-21          2         1        50000       50000 10:00:00'000  10:00:50'000  "
          "10:00:00'000  10:00:50'000    0.06%  261221 unit PUMP\n"
          "2026-12-21          1         1        50000       50000 10:00:10'000  10:01:00'000  "
          "10:00:10'000  10:00:10'000    0.06%  261221 unit FAN (silent to the end)\n"
          "2026-12-21          1         0            0           0 -             -             "
          "10:01:00'000  10:01:00'000    0.00%  261221 unit (none)\n"
          "2026-12-21          4         1        50000       50000 10:00:00'000  10:00:50'000  "
          "10:00:00'000  10:01:00'000    0.06%  261221\n"
          "-                   4         1        50000       50000 10:00:00'000  10:00:50'000  "
          "10:00:00'000  10:01:00'000    0.06%  total\n"),
      // Each log's units on their own: nothing is carried across midnight.
      over_logs("PerUnitOverSeveralDaysNamesTheLog", {"--per-unit", "261221", "261222", "30"},
                {{day_log_name("261221"),
                  unit_ev("23:59:00'000", "PUMP") + unit_ev("23:59:50'000", "FAN")},
                 {day_log_name("261222"),
                  unit_ev("00:00:10'000", "PUMP") + unit_ev("00:00:50'000", "PUMP")}},
                "261222\t" + unit_ev("00:00:50'000", "PUMP"), 0,
                "gap_report: ./Log/Log[261221]/EQP_LOG261221.log: unit PUMP silent since "
                "23:59:00'000, +50.000s to the end of the log\n"),

  };
}

INSTANTIATE_TEST_SUITE_P(PerUnit, ArgumentModeRun, ::testing::ValuesIn(per_unit_rows()), row_name);

}  // namespace
