// Copyright 2026 The gap_report authors.
//
// What the silences cost: --summary with --planned, --by hour and --shifts,
// its figures worked out by hand in the comments, and the refusals of the
// options.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

/// The lunch break, planned.
const char kLunch[] = "daily 12:00-12:45 lunch\n";

/// A day at threshold 300 (5 minutes) with a lunch break planned 12:00-12:45:
///   08:00-08:30   30 min, reported
///   08:31-11:50  199 min, reported
///   11:50-12:10   20 min, 10 of them planned: 10 unplanned, reported
///   12:10-12:20   10 min, all planned: a planned silence
///   12:20-12:40   20 min, all planned: a planned silence
///   12:40-13:55   75 min, 5 of them planned: 70 unplanned, reported
///   13:55-14:05   10 min, reported
std::string lunch_day() {
  std::string log;
  for (const char* time :
       {"08:00:00'000", "08:30:00'000", "08:31:00'000", "11:50:00'000", "12:10:00'000",
        "12:20:00'000", "12:40:00'000", "13:55:00'000", "14:05:00'000", "14:06:00'000"})
    log += ev(time);
  return log;
}

const char kCostsHeading[] =
    "date            lines  silences    silent_ms  longest_ms longest_start longest_end   first"
    "         last           silent planned_silences planned_ms unplanned_silent_ms availability"
    "    mtbs_ms mean_silence_ms  day\n";

/// A shift's JSON Lines record with nothing planned: its lines and silences, the
/// figures of a day it has not null, its cost.
std::string shift_record(const std::string& day, const std::string& date, int lines, int silences,
                         int64_t unplanned_silent_ms, const std::string& availability,
                         const std::string& mtbs_ms, const std::string& mean_silence_ms,
                         const std::string& shift) {
  return "{\"type\":\"shift\",\"day\":\"" + day + "\",\"date\":\"" + date +
         "\",\"lines\":" + std::to_string(lines) + ",\"silences\":" + std::to_string(silences) +
         ",\"silent_ms\":null,\"longest_ms\":null,\"longest_start\":null,\"longest_end\":null,"
         "\"first\":null,\"last\":null,\"silent_share\":null,\"path\":\"./Log/Log[" +
         day + "]/EQP_LOG" + day +
         ".log\",\"reason\":null,\"planned_silences\":null,"
         "\"planned_ms\":0,\"unplanned_silent_ms\":" +
         std::to_string(unplanned_silent_ms) + ",\"availability\":" + availability +
         ",\"mtbs_ms\":" + mtbs_ms + ",\"mean_silence_ms\":" + mean_silence_ms + ",\"shift\":\"" +
         shift + "\"}\n";
}

std::vector<ArgCase> summary_costs_rows() {
  std::vector<ArgCase> rows = {
      // planned_ms: 45 min = 2 700 000; the unplanned time 86 400 000 - 2 700 000 = 83 700 000.
      // unplanned_silent_ms: 30 + 199 + 10 + 70 + 10 = 319 min = 19 140 000 (silent_ms counts
      // the whole silences: 30 + 199 + 20 + 75 + 10 = 334 min = 20 040 000).
      // availability: (83 700 000 - 19 140 000) / 83 700 000 = 64 560 000 / 83 700 000 = 77.13%.
      // mtbs_ms: 64 560 000 / 5 = 12 912 000; mean_silence_ms: 19 140 000 / 5 = 3 828 000.
      with({"PlannedDayCosts",
            {"--summary", "--planned", "planned.txt", "261221", "300"},
            lunch_day(),
            std::string(kCostsHeading) +
                "2026-12-21         10         5     20040000    11940000 08:31:00'000  "
                "11:50:00'000  08:00:00'000  14:06:00'000   23.19%                2    2700000"
                "            19140000       77.13%   12912000         3828000  261221\n"
                "-                  10         5     20040000    11940000 08:31:00'000  "
                "11:50:00'000  08:00:00'000  14:06:00'000   23.19%                2    2700000"
                "            19140000       77.13%   12912000         3828000  total\n"},
           [](ArgCase* c) {
             c->files = {{"planned.txt", kLunch}};
           }),
      // The same day by hour, with 03:00-03:30 planned too: an hour of planned time and no
      // lines has its row; those with neither have none.
      //   08:00  lines 08:00, 08:30, 08:31; silent 08:00-08:30 and 08:31-09:00, 59 min
      //          = 3 540 000; one silence ended: mtbs 60 000.
      //   12:00  45 min planned; silent 12:45-13:00 unplanned, 15 min = 900 000: 0%.
      //   14:00  silent 14:00-14:05, 300 000: (3 600 000 - 300 000) / 3 600 000 = 91.67%.
      // The day: planned 75 min = 4 500 000, so (81 900 000 - 19 140 000) / 81 900 000 = 76.63%.
      with({"PlannedDayByHourInCsv",
            {"--summary", "--by", "hour", "--format", "csv", "--planned", "planned.txt", "261221",
             "300"},
            lunch_day(),
            "\xef\xbb\xbftype,day,date,lines,silences,silent_ms,longest_ms,longest_start,"
            "longest_end,first,last,silent_share,path,reason,planned_silences,planned_ms,"
            "unplanned_silent_ms,availability,mtbs_ms,mean_silence_ms,hour\r\n"
            "hour,261221,2026-12-21,0,0,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,1800000,0,"
            "1.000000,,,03:00\r\n"
            "hour,261221,2026-12-21,3,1,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,0,3540000,"
            "0.016667,60000,3540000,08:00\r\n"
            "hour,261221,2026-12-21,0,0,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,0,3600000,"
            "0.000000,,,09:00\r\n"
            "hour,261221,2026-12-21,0,0,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,0,3600000,"
            "0.000000,,,10:00\r\n"
            "hour,261221,2026-12-21,1,1,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,0,3600000,"
            "0.000000,0,3600000,11:00\r\n"
            "hour,261221,2026-12-21,3,1,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,2700000,"
            "900000,0.000000,0,900000,12:00\r\n"
            "hour,261221,2026-12-21,1,1,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,0,3600000,"
            "0.000000,0,3600000,13:00\r\n"
            "hour,261221,2026-12-21,2,1,,,,,,,,./Log/Log[261221]/EQP_LOG261221.log,,,0,300000,"
            "0.916667,3300000,300000,14:00\r\n"
            "summary,261221,2026-12-21,10,5,20040000,11940000,08:31:00'000,11:50:00'000,"
            "08:00:00'000,14:06:00'000,0.231944,./Log/Log[261221]/EQP_LOG261221.log,,2,4500000,"
            "19140000,0.766300,12552000,3828000,\r\n"
            "total,,,10,5,20040000,11940000,08:31:00'000,11:50:00'000,08:00:00'000,"
            "14:06:00'000,0.231944,,,2,4500000,19140000,0.766300,12552000,3828000,\r\n",
            0,
            "",
            LogAt::kDayPath,
            Only::kAny,
            Output::kFile},
           [](ArgCase* c) {
             c->files = {{"planned.txt", std::string(kLunch) + "daily 03:00-03:30 backup\n"}};
             c->binary_out = true;
           }),
      // Shifts from 06:00 and 22:00 over two days at threshold 600, nothing planned:
      //   261221: 21:00, 21:10, 23:00: silent 21:10-23:00 (110 min, 50 of them in the day
      //           shift, 60 in the night's).
      //   261222: 00:30, 00:31, 07:00: silent 23:00-00:30 across midnight and 00:31-07:00.
      // 261221's 00:00-06:00 belongs to a shift begun on a day not read: its own row. Its night
      // shift, 22:00-06:00, is written after the next day is read: 8 h = 28 800 000 observed,
      // silent 22:00-24:00's 60 min, the 60 min of 23:00-00:30 before midnight, its 30 after,
      // and 00:31-06:00's 329 min: 479 min = 28 740 000; (28 800 000 - 28 740 000) / 28 800 000
      // = 0.002083; two silences ended in it: mtbs 60 000 / 2 = 30 000, mean 14 370 000.
      // 261222's night shift ends with the days read.
      with(over_logs("ShiftsAcrossMidnight",
                     {"--summary", "--shifts", "06:00,22:00", "--format", "jsonl", "261221",
                      "261222", "600"},
                     {{day_log_name("261221"),
                       ev("21:00:00'000") + ev("21:10:00'000") + ev("23:00:00'000")},
                      {day_log_name("261222"),
                       ev("00:30:00'000") + ev("00:31:00'000") + ev("07:00:00'000")}},
                     shift_record("261221", "2026-12-21", 0, 0, 0, "1.000000", "null", "null",
                                  "00:00-06:00") +
                         // 16 h, silent 50 min: 54 600 000 / 57 600 000.
                         shift_record("261221", "2026-12-21", 2, 0, 3000000, "0.947917", "null",
                                      "null", "06:00-22:00") +
                         "{\"type\":\"summary\",\"day\":\"261221\",\"date\":\"2026-12-21\","
                         "\"lines\":3,\"silences\":1,\"silent_ms\":6600000,\"longest_ms\":6600000,"
                         "\"longest_start\":\"21:10:00'000\",\"longest_end\":\"23:00:00'000\","
                         "\"first\":\"21:00:00'000\",\"last\":\"23:00:00'000\","
                         "\"silent_share\":0.076389,"
                         "\"path\":\"./Log/Log[261221]/EQP_LOG261221.log\",\"reason\":null,"
                         "\"planned_silences\":0,\"planned_ms\":0,\"unplanned_silent_ms\":6600000,"
                         "\"availability\":0.923611,\"mtbs_ms\":79800000,"
                         "\"mean_silence_ms\":6600000,\"shift\":null}\n" +
                         shift_record("261221", "2026-12-21", 3, 2, 28740000, "0.002083", "30000",
                                      "14370000", "22:00-06:00") +
                         // Silent 06:00-07:00: 54 000 000 / 57 600 000.
                         shift_record("261222", "2026-12-22", 1, 1, 3600000, "0.937500", "54000000",
                                      "3600000", "06:00-22:00") +
                         // The day: silent 00:00-00:30 and 00:31-07:00, 419 min = 25 140 000.
                         "{\"type\":\"summary\",\"day\":\"261222\",\"date\":\"2026-12-22\","
                         "\"lines\":3,\"silences\":2,\"silent_ms\":25140000,"
                         "\"longest_ms\":23340000,\"longest_start\":\"00:31:00'000\","
                         "\"longest_end\":\"07:00:00'000\",\"first\":\"00:30:00'000\","
                         "\"last\":\"07:00:00'000\",\"silent_share\":0.290972,"
                         "\"path\":\"./Log/Log[261222]/EQP_LOG261222.log\",\"reason\":null,"
                         "\"planned_silences\":0,\"planned_ms\":0,"
                         "\"unplanned_silent_ms\":25140000,\"availability\":0.709028,"
                         "\"mtbs_ms\":30630000,\"mean_silence_ms\":12570000,\"shift\":null}\n" +
                         shift_record("261222", "2026-12-22", 0, 0, 0, "1.000000", "null", "null",
                                      "22:00-06:00") +
                         "{\"type\":\"total\",\"day\":null,\"date\":null,\"lines\":6,"
                         "\"silences\":3,\"silent_ms\":31740000,\"longest_ms\":23340000,"
                         "\"longest_start\":\"00:31:00'000\",\"longest_end\":\"07:00:00'000\","
                         "\"first\":\"21:00:00'000\",\"last\":\"07:00:00'000\","
                         "\"silent_share\":0.183681,\"path\":null,\"reason\":null,"
                         "\"planned_silences\":0,\"planned_ms\":0,"
                         "\"unplanned_silent_ms\":31740000,\"availability\":0.816319,"
                         "\"mtbs_ms\":47020000,\"mean_silence_ms\":10580000,\"shift\":null}\n"),
           [](ArgCase* c) { c->binary_out = true; }),
      // Each unit's cost at threshold 300, 12:00-12:45 planned (83 700 000 ms unplanned a day):
      //   A  11:50-12:10, 10 of its 20 min unplanned; silent from 12:10 to the log's end at
      //      13:00, 15 of 50 min unplanned: 1 500 000, so 82 200 000 / 83 700 000 = 98.21%,
      //      mtbs 82 200 000 / 2 = 41 100 000, mean 750 000.
      //   B  11:55-13:00, 20 of its 65 min unplanned: 1 200 000, 82 500 000 / 83 700 000.
      // The day's row adds the units up: 167 400 000 unplanned, 2 700 000 of it silent, 98.39%,
      // mtbs 164 700 000 / 3 = 54 900 000, mean 900 000.
      with({"PerUnitCosts",
            {"--summary", "--per-unit", "--planned", "planned.txt", "261221", "300"},
            unit_ev("11:50:00'000", "A") + unit_ev("11:55:00'000", "B") +
                unit_ev("12:10:00'000", "A") + unit_ev("13:00:00'000", "B"),
            std::string(kCostsHeading) +
                "2026-12-21          2         2      4200000     3000000 12:10:00'000  "
                "13:00:00'000  11:50:00'000  12:10:00'000    4.86%                0    2700000"
                "             1500000       98.21%   41100000          750000  261221 unit A "
                "(silent to the end)\n"
                "2026-12-21          2         1      3900000     3900000 11:55:00'000  "
                "13:00:00'000  11:55:00'000  13:00:00'000    4.51%                0    2700000"
                "             1200000       98.57%   82500000         1200000  261221 unit B\n"
                "2026-12-21          4         2      5100000     3900000 11:55:00'000  "
                "13:00:00'000  11:50:00'000  13:00:00'000    5.90%                0    5400000"
                "             2700000       98.39%   54900000          900000  261221\n"
                "-                   4         2      5100000     3900000 11:55:00'000  "
                "13:00:00'000  11:50:00'000  13:00:00'000    5.90%                0    5400000"
                "             2700000       98.39%   54900000          900000  total\n"},
           [](ArgCase* c) {
             c->files = {{"planned.txt", kLunch}};
           }),
      // Refusals.
      refused("ByOtherThanHour", {"--summary", "--by", "day", "261221", "30"},
              "option --by 'day' is refused: --by hour is the one grouping"),
      refused("ByWithoutSummary", {"--by", "hour", "261221", "30"},
              "option --by goes with --summary, whose rows it groups"),
      refused("ShiftsWithoutSummary", {"--shifts", "06:00", "261221", "30"},
              "option --shifts goes with --summary, whose rows it groups"),
      refused("ByAndShifts", {"--summary", "--by", "hour", "--shifts", "06:00", "261221", "30"},
              "options --by and --shifts do not go together: the summary is by hour or by shift"),
      refused("ByWithPerUnit", {"--summary", "--per-unit", "--by", "hour", "261221", "30"},
              "option --by cannot be used with --per-unit, whose rows are each unit's day"),
  };
  // A list of shifts that is refused: HH:MM each, in order, each once.
  const struct {
    const char* name;
    const char* list;
  } bad_shifts[] = {
      {"ShiftsOneDigitHour", "6:00"},    {"ShiftsHour24", "24:00"},
      {"ShiftsMinute60", "06:60"},       {"ShiftsOutOfOrder", "14:00,06:00"},
      {"ShiftsTwice", "06:00,06:00"},    {"ShiftsEmptyStart", "06:00,,14:00"},
      {"ShiftsTrailingComma", "06:00,"}, {"ShiftsNone", ""},
      {"ShiftsWithSeconds", "06:00:00"}, {"ShiftsNotDigits", "0a:00"},
  };
  for (const auto& bad : bad_shifts) {
    rows.push_back(refused(bad.name, {"--summary", "--shifts", bad.list, "261221", "30"},
                           "option --shifts '" + std::string(bad.list) +
                               "' is refused: the shifts' starts as HH:MM,HH:MM,..., from 00:00 "
                               "to 23:59, in order, each once"));
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(SummaryCosts, ArgumentModeRun, ::testing::ValuesIn(summary_costs_rows()),
                         row_name);

}  // namespace
