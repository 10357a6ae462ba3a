// Copyright 2026 The gap_report authors.
//
// Several days in one run: each line after its day, the silences across
// midnight, and the days that are missing or empty.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

// over_logs() takes the name, the arguments, pairs of log path and content, and the expected
// output; a row with an unreadable day adds status 1 and the error text. A path left out of the
// pairs is how a row makes a log missing, whereas a pair with "" makes an empty one, and the two
// differ in effect. With several logs the expected lines start with the day and a tab, and --gap
// puts the length after that. Logs given by --log show their day if the file name holds one, as
// EQP_LOG261222.log does, and otherwise the name, as in "old.log\t".
std::vector<ArgCase> days_rows() {
  // A silence runs from one log into the next only if the next is the following day. From 23:50 to
  // 00:20 is 30 minutes, above 60 s, so the 00:20 line is reported. 261221 then 261223 does not
  // join, nor does 261222 then 261221. An empty log keeps the chain: 23:59 on 280228 to 00:01 on
  // 280301 is 1 minute, the whole leap day 280229 and 1 minute, thus 24h02m. A missing log breaks
  // it, and the run goes on with status 1. A last stamp of 00:00:00'000 also ends it, so 01:00 on
  // the next day has nothing to be measured from.
  return {
      // A day's last line without a line feed gets one where something comes
      // before each line: no line runs into the next day's, or into --gap's
      // next length. The report of one day keeps the log's bytes.
      over_logs("SeveralDaysEndEveryLine", {"261221", "261222", "30"},
                {{day_log_name("261221"), ev("10:00:00'000") + without_lf(ev("10:05:00'000"))},
                 {day_log_name("261222"), ev("10:00:00'000") + without_lf(ev("10:05:00'000"))}},
                "261221\t" + ev("10:05:00'000") + "261222\t" + ev("10:00:00'000") + "261222\t" +
                    ev("10:05:00'000")),
      over_logs("SeveralDaysWithGapEndEveryLine", {"--gap", "261221", "261222", "30"},
                {{day_log_name("261221"), ev("10:00:00'000") + without_lf(ev("10:05:00'000"))},
                 {day_log_name("261222"), without_lf(ev("10:00:00'000"))}},
                "261221\t+5m00.000s\t" + ev("10:05:00'000") + "261222\t+23h55m00.000s\t" +
                    ev("10:00:00'000")),
      over_logs("GapEndsTheLastLine", {"--gap", "261221", "30"},
                {{day_log_name("261221"), ev("10:00:00'000") + without_lf(ev("10:05:00'000"))}},
                "+5m00.000s\t" + ev("10:05:00'000")),
      over_logs("OneDayKeepsTheLastLineAsItIs", {"261221", "30"},
                {{day_log_name("261221"), ev("10:00:00'000") + without_lf(ev("10:05:00'000"))}},
                without_lf(ev("10:05:00'000"))),
      over_logs("LongLastLineEndedToo", {"261221", "261222", "30"},
                {{day_log_name("261221"), ev("10:00:00'000") + huge_line()},
                 {day_log_name("261222"), ev("10:00:00'000")}},
                "261221\t" + huge_line() + "\n261222\t" + ev("10:00:00'000")),
      // Several days: each line after its day, silences across midnight.
      over_logs("SeveralDaysEachLineAfterItsDay", {"261221", "261222", "30"},
                {{day_log_name("261221"), ev("10:00:00'000") + ev("10:01:00'001")},
                 {day_log_name("261222"), ev("09:00:00'000") + ev("09:00:31'000")}},
                "261221\t" + ev("10:01:00'001") + "261222\t" + ev("09:00:00'000") + "261222\t" +
                    ev("09:00:31'000")),
      over_logs("SilenceAcrossMidnightWithItsLength",
                {"--gap", "--from", "261231", "--to", "270101", "60"},
                {{day_log_name("261231"), ev("23:00:00'000") + ev("23:50:00'000")},
                 {day_log_name("270101"), ev("00:20:00'000") + ev("00:20:30'000")}},
                "261231\t+50m00.000s\t" + ev("23:50:00'000") + "270101\t+30m00.000s\t" +
                    ev("00:20:00'000")),
      over_logs("UnderTheThresholdAcrossMidnight", {"261221", "261222", "600"},
                {{day_log_name("261221"), ev("23:59:00'000")},
                 {day_log_name("261222"), ev("00:01:00'000")}},
                ""),
      over_logs("StartEventAcrossMidnightLeftOut", {"261221", "261222", "30"},
                {{day_log_name("261221"), ev("23:50:00'000")},
                 {day_log_name("261222"), ev("00:20:00'000", "START") + ev("00:20:10'000")}},
                ""),
      // A note first keeps the day before's time, as any line without one does.
      as_bytes(over_logs(
          "LineWithoutATimeFirstKeepsTheDayBeforesTime",
          {"--format", "jsonl", "261221", "261222", "600"},
          {{day_log_name("261221"), ev("23:50:00'000")},
           {day_log_name("261222"), "-- shift change --\n" + ev("00:20:00'000")}},
          "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":"
          "\"23:50:00'000\",\"end\":\"00:20:00'000\",\"gap_ms\":1800000,\"line_number\":2,"
          "\"line\":\"EQP 00:20:00'000 MOTOR RUN OK\",\"start_at\":\"2026-12-21T23:50:00.000\","
          "\"end_at\":\"2026-12-22T00:20:00.000\"}\n")),
      over_logs("MidnightStampLastEndsTheChain", {"261221", "261222", "30"},
                {{day_log_name("261221"), ev("23:00:00'000") + ev("00:00:00'000")},
                 {day_log_name("261222"), ev("01:00:00'000")}},
                ""),
      over_logs("EmptyLogLetsTheSilenceRunOn",
                {"--gap", "--from", "280228", "--to", "280301", "30"},
                {{day_log_name("280228"), ev("23:59:00'000")},
                 {day_log_name("280229"), ""},
                 {day_log_name("280301"), ev("00:01:00'000")}},
                "280301\t+24h02m00.000s\t" + ev("00:01:00'000")),
      over_logs("MissingLogBreaksTheChain", {"--from", "261221", "--to", "261223", "30"},
                {{day_log_name("261221"), ev("23:59:00'000")},
                 {day_log_name("261223"), ev("00:01:00'000")}},
                "", 1,
                about("./Log/Log[261222]/EQP_LOG261222.log", cannot_open_because("no such file"))),
      over_logs("DaysApartAreNotJoined", {"261221", "261223", "30"},
                {{day_log_name("261221"), ev("23:59:00'000")},
                 {day_log_name("261223"), ev("00:01:00'000")}},
                ""),
      over_logs("DaysReadInTheOrderGiven", {"261222", "261221", "30"},
                {{day_log_name("261221"), ev("01:00:00'000") + ev("02:00:00'000")},
                 {day_log_name("261222"), ev("03:00:00'000") + ev("04:00:00'000")}},
                "261222\t" + ev("04:00:00'000") + "261221\t" + ev("02:00:00'000")),
      over_logs("LogFilesNamedByTheirDays",
                {"--log", "a/EQP_LOG261221.log", "--log=b/EQP_LOG261222.log", "30"},
                {{"a/EQP_LOG261221.log", ev("23:50:00'000")},
                 {"b/EQP_LOG261222.log", ev("00:20:00'000")}},
                "261222\t" + ev("00:20:00'000")),
      over_logs(
          "LogFileGivenTwiceIsReadTwice",
          {"--log", "old.log", "--log", "new.log", "--log", "old.log", "30"},
          {{"old.log", ev("01:00:00'000") + ev("02:00:00'000")}, {"new.log", ev("01:00:00'000")}},
          "old.log\t" + ev("02:00:00'000") + "old.log\t" + ev("02:00:00'000")),
      over_logs("UnreadableDayNamedAndTheOthersReported", {"261221", "261222", "30"},
                {{day_log_name("261222"), ev("01:00:00'000") + ev("02:00:00'000")}},
                "261222\t" + ev("02:00:00'000"), 1,
                about("./Log/Log[261221]/EQP_LOG261221.log", cannot_open_because("no such file"))),

  };
}

INSTANTIATE_TEST_SUITE_P(Days, ArgumentModeRun, ::testing::ValuesIn(days_rows()), row_name);

}  // namespace
