// Copyright 2026 The gap_report authors.
//
// --check's line and status, and the options of --watch and --check, which go
// with their own mode.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "cli/help_text.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

/// What a refused range is told that a range is.
std::string range_forms() {
  // The text has no line feed and no reason of its own. A row puts the reason before it and adds
  // "\n" for the UNKNOWN line, while usage() takes it bare, so one wording serves both outputs.
  // The forms trace to rows below: 5 s alerts on 10:30 because it is under 10, 20 s alerts on
  // @10:30 because it is inside, and 20 s does not alert on 10: because it is not below 10. A bare
  // number is the end of a range that starts at 0, which is why '-1' is refused as a start after
  // its end.
  return "a RANGE of seconds is 30 (alert above 30), 30: (below 30), ~:30 (above 30), 10:30 "
         "(outside 10 to 30) or @10:30 (inside)";
}

// Gives the middle of a refusal. It starts with a verb, so the caller supplies the subject: "it "
// for a THRESHOLD, "it holds a number that " for a range, where either end may be at fault. It
// ends in "; " so that threshold_rule() or range_forms() can follow directly. The bound is that of
// a float: 1e39 would fit a double but is refused here, while the row with 1e9 and 1e10 passes and
// has its limits printed in full. A limit turned into infinity could never be exceeded, so
// accepting it would leave a check that stays OK.
std::string not_finite() {
  return "is not finite in single precision (beyond 3.4e38); ";
}

/// The refusal of a critical range that alerts where the warning one does not.
std::string critical_before(const std::string& critical, const std::string& warning) {
  // Both ranges are quoted as they were typed, critical first, so swapped arguments still compile
  // but give the wrong sentence. The warning range may come from -w or from THRESHOLD. With
  // warning 30 and critical 20, a silence of 25 s would be critical without being a warning. With
  // 10:30 and 20:, one of 15 s lies inside the warning range, which alerts outside it, yet is
  // below 20. The critical alerts must therefore lie within the warning ones, as @15:25 does
  // within @10:30 and 40 within 30.
  return "option --critical '" + critical +
         "' is refused: it alerts on silences that the warning range '" + warning +
         "' does not, so a check would be CRITICAL before WARNING";
}

// A braced row fills ArgCase by position: test name, arguments, log text, expected output, exit
// status, expected error text, then where the log is and which platform the row is for. A later
// field can be given only after those before it, hence the 1 and "" in front of LogAt::kPipe. Rows
// that expect OK leave the status out. A command line refused under --check is expected twice, as
// an UNKNOWN line with status 3 and as usage text, so a changed message must be changed in both.
// Without --check, refused() takes the message once.
std::vector<ArgCase> check_rows() {
  // The figures follow from the gaps between the times. CheckCritical has gaps of 40, 120.001 and
  // 40 s: all three are above 30, so silences=3, and the longest is above 100, so the status is 2.
  // A limit must be passed, not met: 40.000 s against a critical 40 stays a WARNING, and 0.001 s
  // against 1e-3 stays OK. After each figure come the warning limit, the critical limit and the
  // minimum, and a limit not given leaves its place empty, as in "60;;0". A '|' becomes '!' in the
  // status line, while the usage text keeps it as typed.
  return {
      // --check: one line and the plugin's status. 261221 is not today, so
      // only the silences within the log count.
      {"CheckOk",
       {"--check", "261221", "60"},
       log30(),
       "SILENCE OK - no silence above 60s (3 lines) | longest=30.001s;60;;0 ongoing=0s;60;;0 "
       "silences=0;;;0 lines=3;;;0\n"},
      {"CheckWarning",
       {"--check", "--critical", "60", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:10'000") + ev("08:00:50'000"),
       "SILENCE WARNING - longest silence +40.000s, 08:00:10.000 to 08:00:50.000 (3 lines) | "
       "longest=40.000s;30;60;0 ongoing=0s;30;60;0 silences=1;;;0 lines=3;;;0\n",
       1},
      {"CheckCritical",
       {"--check", "--critical", "100", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:40'000") + ev("08:02:40'001") + ev("08:03:20'000"),
       "SILENCE CRITICAL - longest silence +2m00.001s, 08:00:40.000 to 08:02:40.001 (4 lines) | "
       "longest=120.001s;30;100;0 ongoing=0s;30;100;0 silences=3;;;0 lines=4;;;0\n",
       2},
      {"CheckCriticalIsAboveItsSeconds",
       {"--check", "--critical", "40", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:40'000"),
       "SILENCE WARNING - longest silence +40.000s, 08:00:00.000 to 08:00:40.000 (2 lines) | "
       "longest=40.000s;30;40;0 ongoing=0s;30;40;0 silences=1;;;0 lines=2;;;0\n",
       1},
      {"CheckFromStandardInput",
       {"--check", "--log", "-", "30"},
       log30(),
       "SILENCE WARNING - longest silence +30.001s, 10:00:30.000 to 10:01:00.001 (3 lines) | "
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
       "SILENCE UNKNOWN - option --critical '-1' is refused: its start comes after its end; " +
           range_forms() + "\n",
       3,
       usage("option --critical '-1' is refused: its start comes after its end; " + range_forms())},
      {"CheckWithoutDay",
       {"--check", "30"},
       log30(),
       "SILENCE UNKNOWN - missing THRESHOLD: the arguments are DAY THRESHOLD\n",
       3,
       usage("missing THRESHOLD: the arguments are DAY THRESHOLD")},

      // The longest silence is the longest seen, whether or not above the
      // threshold: the graphs show its trend. The silences are those above.
      {"CheckLongestBelowTheThreshold",
       {"--check", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:20'000") + ev("08:00:25'000") + ev("08:00:40'000"),
       "SILENCE OK - no silence above 30s (4 lines) | longest=20.000s;30;;0 ongoing=0s;30;;0 "
       "silences=0;;;0 lines=4;;;0\n"},
      {"CheckLongestNotBeforeAStart",
       {"--check", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:05'000") + "EQP 09:00:00'000 A START B\n" +
           ev("09:00:10'000"),
       "SILENCE OK - no silence above 30s (4 lines) | longest=10.000s;30;;0 ongoing=0s;30;;0 "
       "silences=0;;;0 lines=4;;;0\n"},
      {"CheckLongestNotAfterMidnight",
       {"--check", "261221", "30"},
       ev("00:00:00'000") + ev("08:00:00'000") + ev("08:00:01'500"),
       "SILENCE OK - no silence above 30s (3 lines) | longest=1.500s;30;;0 ongoing=0s;30;;0 "
       "silences=0;;;0 lines=3;;;0\n"},

      // -w and -c take ranges; THRESHOLD is then left out.
      {"CheckWarningRange",
       {"--check", "-w", "30", "-c", "60", "261221"},
       ev("08:00:00'000") + ev("08:00:10'000") + ev("08:00:50'000"),
       "SILENCE WARNING - longest silence +40.000s, 08:00:10.000 to 08:00:50.000 (3 lines) | "
       "longest=40.000s;30;60;0 ongoing=0s;30;60;0 silences=1;;;0 lines=3;;;0\n",
       1},
      {"CheckRangeOfBothEnds",
       {"--check", "-w", "10:30", "--log", "logs/old.log"},
       ev("08:00:00'000") + ev("08:00:05'000") + ev("08:00:09'000"),
       "SILENCE WARNING - longest silence +5.000s, 08:00:00.000 to 08:00:05.000 (3 lines) | "
       "longest=5.000s;10:30;;0 ongoing=0s;10:30;;0 silences=2;;;0 lines=3;;;0\n",
       1,
       "",
       LogAt::kNamedFile},
      {"CheckRangeBelow",
       {"--check", "-w", "10:", "261221"},
       ev("08:00:00'000") + ev("08:00:20'000"),
       "SILENCE OK - longest silence +20.000s, 08:00:00.000 to 08:00:20.000 (2 lines) | "
       "longest=20.000s;10:;;0 ongoing=0s;10:;;0 silences=0;;;0 lines=2;;;0\n"},
      {"CheckRangeInside",
       {"--check", "-w", "@10:30", "-c", "@15:25", "261221"},
       ev("08:00:00'000") + ev("08:00:20'000"),
       "SILENCE CRITICAL - longest silence +20.000s, 08:00:00.000 to 08:00:20.000 (2 lines) | "
       "longest=20.000s;@10:30;@15:25;0 ongoing=0s;@10:30;@15:25;0 silences=1;;;0 "
       "lines=2;;;0\n",
       2},
      {"CheckRangeFromMinusInfinity",
       {"--check", "--warning=~:30", "--critical=~:3600", "261221"},
       ev("08:00:00'000") + ev("09:00:00'001"),
       "SILENCE CRITICAL - longest silence +1h00m00.001s, 08:00:00.000 to 09:00:00.001 (2 lines) "
       "| longest=3600.001s;~:30;~:3600;0 ongoing=0s;~:30;~:3600;0 silences=1;;;0 "
       "lines=2;;;0\n",
       2},
      {"CheckPlainDecimals",
       {"--check", "-c", "1e10", "261221", "1e9"},
       log30(),
       "SILENCE OK - no silence above 1000000000s (3 lines) | longest=30.001s;1000000000;"
       "10000000000;0 ongoing=0s;1000000000;10000000000;0 silences=0;;;0 lines=3;;;0\n"},
      {"CheckSmallDecimals",
       {"--check", "261221", "1e-3"},
       ev("08:00:00'000") + ev("08:00:00'001"),
       "SILENCE OK - no silence above 0.001s (2 lines) | longest=0.001s;0.001;;0 "
       "ongoing=0s;0.001;;0 silences=0;;;0 lines=2;;;0\n"},

      // Refusals, each an UNKNOWN that says why.
      {"CheckCriticalBeforeWarning",
       {"--check", "--critical", "20", "261221", "30"},
       log30(),
       "SILENCE UNKNOWN - " + critical_before("20", "30") + "\n",
       3,
       usage(critical_before("20", "30"))},
      {"CheckCriticalRangeBeforeWarning",
       {"--check", "-w", "10:30", "-c", "20:", "261221"},
       log30(),
       "SILENCE UNKNOWN - " + critical_before("20:", "10:30") + "\n",
       3,
       usage(critical_before("20:", "10:30"))},
      {"CheckInfiniteThreshold",
       {"--check", "261221", "1e39"},
       log30(),
       "SILENCE UNKNOWN - THRESHOLD '1e39' is refused: it " + not_finite() + threshold_rule() +
           "\n",
       3,
       usage("THRESHOLD '1e39' is refused: it " + not_finite() + threshold_rule())},
      {"CheckInfiniteRange",
       {"--check", "-w", "10:1e39", "261221"},
       log30(),
       "SILENCE UNKNOWN - option --warning '10:1e39' is refused: it holds a number that " +
           not_finite() + range_forms() + "\n",
       3,
       usage("option --warning '10:1e39' is refused: it holds a number that " + not_finite() +
             range_forms())},
      {"CheckThresholdWithWarning",
       {"--check", "-w", "30", "261221", "30"},
       log30(),
       "SILENCE UNKNOWN - unexpected argument '30': with --warning, THRESHOLD is left out; the "
       "arguments are -w RANGE DAY\n",
       3,
       usage("unexpected argument '30': with --warning, THRESHOLD is left out; the arguments "
             "are -w RANGE DAY")},
      {"CheckTimeoutOfNoSeconds",
       {"--check", "-t", "0", "261221", "30"},
       log30(),
       "SILENCE UNKNOWN - option --timeout '0' is refused: a number of seconds above 0: 10, 2.5\n",
       3,
       usage("option --timeout '0' is refused: a number of seconds above 0: 10, 2.5")},
      refused("WarningWithoutCheck", {"-w", "30", "261221"}, "option --warning goes with --check"),
      refused("TimeoutWithoutCheck", {"--timeout", "5", "261221", "30"},
              "option --timeout goes with --check"),
      // A timeout that is not reached changes nothing.
      {"CheckWithinItsTimeout",
       {"--check", "-t", "60", "261221", "60"},
       log30(),
       "SILENCE OK - no silence above 60s (3 lines) | longest=30.001s;60;;0 ongoing=0s;60;;0 "
       "silences=0;;;0 lines=3;;;0\n"},

      // A '|' never reaches the text, where it would start the performance data.
      {"CheckDayWithABar",
       {"--check", "a|b=1", "30"},
       "",
       "SILENCE UNKNOWN - ./Log/Log[a!b=1]/EQP_LOGa!b=1.log: Can not open the file !!\n",
       3,
       "",
       LogAt::kNone},
      {"CheckFileWithABar",
       {"--check", "--log", "logs/a|b=1.log", "30"},
       "",
       "SILENCE UNKNOWN - logs/a!b=1.log: Can not open the file !!\n",
       3,
       "",
       LogAt::kNone},
      {"CheckRefusedArgumentWithABar",
       {"--check", "--critical", "x|y=1", "261221", "30"},
       log30(),
       "SILENCE UNKNOWN - option --critical 'x!y=1' is refused: its end is no number; " +
           range_forms() + "\n",
       3,
       usage("option --critical 'x|y=1' is refused: its end is no number; " + range_forms())},

      // --help and --version after --check answer as plugins do, with status 3.
      {"CheckHelp", {"--check", "--help"}, log30(), help_text(windows_program()), 3},
      {"CheckShortHelp", {"--check", "-h"}, log30(), help_text(windows_program()), 3},
      {"HelpBeforeCheck",
       {"--help", "--check", "261221", "30"},
       log30(),
       help_text(windows_program()),
       3},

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

// GoogleTest calls check_rows() when it registers the tests, inside InitGoogleTest and so after
// static initialisation, and ValuesIn copies the rows, so the temporary vector need not outlive
// the call. Every row runs through the tests of ArgumentModeRun, and row_name supplies the last
// part of each test's name. Such names must be unique within this instantiation and hold only
// ASCII letters, digits and underscores, or GoogleTest aborts at start-up; hence row names like
// CheckOk. The prefix Check must differ from the other prefixes used for this suite in the same
// program, such as Days and Page.
INSTANTIATE_TEST_SUITE_P(Check, ArgumentModeRun, ::testing::ValuesIn(check_rows()), row_name);

}  // namespace
