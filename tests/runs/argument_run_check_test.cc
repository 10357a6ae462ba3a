// Copyright 2026 The gap_report authors.
//
// --check's line and status, and the options of --watch and --check, which go
// with their own mode.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

std::vector<ArgCase> check_rows() {
  return {
      // --check: one line and the plugin's status. 261221 is not today, so
      // only the silences within the log count.
      {"CheckOk",
       {"--check", "261221", "60"},
       log30(),
       "SILENCE OK - no silence above 60s (3 lines) | longest=0s;60;;0 ongoing=0s;60;;0 "
       "silences=0;;;0 lines=3;;;0\n"},
      {"CheckWarning",
       {"--check", "--critical", "60", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:10'000") + ev("08:00:50'000"),
       "SILENCE WARNING - longest silence +40.000s, 08:00:10'000 to 08:00:50'000 (3 lines) | "
       "longest=40.000s;30;60;0 ongoing=0s;30;60;0 silences=1;;;0 lines=3;;;0\n",
       1},
      {"CheckCritical",
       {"--check", "--critical", "100", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:40'000") + ev("08:02:40'001") + ev("08:03:20'000"),
       "SILENCE CRITICAL - longest silence +2m00.001s, 08:00:40'000 to 08:02:40'001 (4 lines) | "
       "longest=120.001s;30;100;0 ongoing=0s;30;100;0 silences=3;;;0 lines=4;;;0\n",
       2},
      {"CheckCriticalIsAboveItsSeconds",
       {"--check", "--critical", "40", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:40'000"),
       "SILENCE WARNING - longest silence +40.000s, 08:00:00'000 to 08:00:40'000 (2 lines) | "
       "longest=40.000s;30;40;0 ongoing=0s;30;40;0 silences=1;;;0 lines=2;;;0\n",
       1},
      {"CheckFromStandardInput",
       {"--check", "--log", "-", "30"},
       log30(),
       "SILENCE WARNING - longest silence +30.001s, 10:00:30'000 to 10:01:00'001 (3 lines) | "
       "longest=30.001s;30;;0 ongoing=0s;30;;0 silences=1;;;0 lines=3;;;0\n",
       1,
       "",
       LogAt::kPipe},
      {"CheckNoLog",
       {"--check", "261221", "30"},
       "",
       "SILENCE UNKNOWN - ./Log/Log[261221]/EQP_LOG261221.log: Can not open the file !!\n",
       3,
       "",
       LogAt::kNone},
      {"CheckReadError",
       {"--check", "--log", "logs/old.log", "30"},
       "",
       "SILENCE UNKNOWN - logs/old.log: Can not read the file !!\n",
       3,
       "",
       LogAt::kUnreadable,
       Only::kPosix},
      {"CheckRefusedCommandLine",
       {"--check", "--critical", "-1", "261221", "30"},
       log30(),
       "SILENCE UNKNOWN - option --critical '-1' is refused: " + threshold_rule() + "\n",
       3,
       usage("option --critical '-1' is refused: " + threshold_rule())},
      {"CheckWithoutDay",
       {"--check", "30"},
       log30(),
       "SILENCE UNKNOWN - missing THRESHOLD: the arguments are DAY THRESHOLD\n",
       3,
       usage("missing THRESHOLD: the arguments are DAY THRESHOLD")},

      // The options of --watch and --check go with their own mode.
      {"WatchOfAPipe",
       {"--watch", "--log", "-", "30"},
       log30(),
       "",
       2,
       usage("option --watch follows a file; a pipe on --log - is reported as it comes anyway")},
      refused("SilenceCommandWithoutWatch", {"--on-silence", "true", "261221", "30"},
              "option --on-silence goes with --watch"),
      refused("SilenceTimeoutWithoutCommand",
              {"--watch", "--on-silence-timeout", "5", "261221", "30"},
              "option --on-silence-timeout goes with --on-silence"),
      refused("SilenceTimeoutNotSeconds",
              {"--watch", "--on-silence", "true", "--on-silence-timeout", "soon", "261221", "30"},
              "option --on-silence-timeout 'soon' is refused: a decimal number of seconds, 0 or "
              "more: 30, 2.5, 1e-3"),
      refused("CriticalWithoutCheck", {"--critical", "60", "261221", "30"},
              "option --critical goes with --check"),
      {"WatchAndCheck",
       {"--watch", "--check", "261221", "30"},
       log30(),
       "SILENCE UNKNOWN - options --watch and --check are given together; a run does one\n",
       3,
       usage("options --watch and --check are given together; a run does one")},
      refused("WatchWithAPage", {"--watch", "--html", "page.html", "261221", "30"},
              "options --html, --summary and --format cannot be used with --watch or --check"),
      {"CheckOfSeveralDays",
       {"--check", "261221", "261222", "30"},
       log30(),
       "SILENCE UNKNOWN - option --check checks one log: a DAY or a --log FILE\n",
       3,
       usage("option --check checks one log: a DAY or a --log FILE")},
      refused("WatchOfARange", {"--watch", "--from", "261221", "--to", "261222", "30"},
              "option --watch follows one log: a DAY or a --log FILE"),

  };
}

INSTANTIATE_TEST_SUITE_P(Check, ArgumentModeRun, ::testing::ValuesIn(check_rows()), row_name);

}  // namespace
