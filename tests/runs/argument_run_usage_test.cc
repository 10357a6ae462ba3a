// Copyright 2026 The gap_report authors.
//
// The command line: --help, and the command lines refused before the log is
// read, each with its message: usage errors, the ranges refused, a report
// that would feed on itself, a page that would replace the report or the log.

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "cli/command_line.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

/// The longest argument Linux passes on (128 KiB with its NUL); Windows
/// takes at most 32,767 characters on a whole command line.
constexpr size_t kLongestArgument = 128 * 1024 - 1;

// Builds the rows that the ArgumentModeRun test takes one at a time: each gives a row name, the
// arguments, the log's bytes, the expected standard output, exit status and standard error, then
// where the log is placed, which build the row is for and where standard output goes. These are
// filled by position, so a row that needs a later one spells out those before it. The texts are
// built while the tests are registered, before any of them runs, so the choices made by
// windows_program() are settled by then.
std::vector<ArgCase> usage_rows() {
  // Expected by each row whose output is Output::kAppendToLog. For these the test does not read
  // standard output back, so the empty text in the row proves nothing; that the refusal came
  // before any write is shown by the log still holding its bytes afterwards. Appending matters
  // too: opening the log as output leaves its lines in place for that comparison. In the row of
  // several days, 261220 has no log at all, and still this message is the one expected, not one
  // about a file that cannot be opened.
  const std::string feeds_on_itself = usage(
      "standard output is the log being read (input file is output file); the report would "
      "feed on itself");
  // Ends the message of each refused DAY, after the argument in quotes. The rows break it in
  // different ways: '2612210' is 7 bytes long, one too many, while '/?' and '..\26' are short
  // enough but hold a separator. A DAY need not look like a date to pass: '30' is accepted as one
  // in TwoDaysOneMissing, which therefore fails with status 1 on opening the log, not with a usage
  // error.
  const std::string day_rule = "1 to 6 bytes, none of them a blank, '/', '\\' or ':'";

  // A refusal is expected to end with status 2, but with 3 under --check; status 1 is for a log
  // that cannot be opened or output that cannot be written. Rows made by refused() give the bare
  // message, where the others wrap it in usage(). Fields beyond the positional ones, such as now,
  // files and only_because, are set by the function passed to with(). The last row sits just past
  // its limit: 260101 to 261231 is 365 days, and two more in 2027 make 367.
  return {
      // --help.
      {"Help", {"--help"}, log30(), help_text(windows_program())},
      {"HelpBeforeOtherArguments", {"-h", "261221", "30"}, log30(), help_text(windows_program())},
      {"HelpWithASlash", {"/?"}, log30(), help_text(true), 0, "", LogAt::kDayPath, Only::kWindows},
      {"SlashIsNoSwitchOnPosix",
       {"/?", "30"},
       log30(),
       "",
       2,
       usage("DAY '/?' is refused: " + day_rule),
       LogAt::kDayPath,
       Only::kPosix},
      // The report never feeds on itself, nor does the page replace it or the log.
      {"ReportIntoTheLogItReads",
       {"261221", "0"},
       log30(),
       "",
       2,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      {"ReportIntoTheLastOfSeveralDays",
       {"261220", "261221", "0"},
       log30(),
       "",
       2,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      {"WatchIntoItsOwnLog",
       {"--watch", "261221", "0"},
       log30(),
       "",
       2,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      with({"WatchOfTodayIntoItsOwnLog",
            {"--watch", "0"},
            log30(),
            "",
            2,
            feeds_on_itself,
            LogAt::kDayPath,
            Only::kAny,
            Output::kAppendToLog},
           [](ArgCase* c) { c->now = "261221 10:02:00'000"; }),
      {"CheckIntoItsOwnLog",
       {"--check", "261221", "0"},
       log30(),
       "",
       3,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      {"ReportIntoTheLogOnStandardInput",
       {"--log", "-", "0"},
       log30(),
       "",
       2,
       feeds_on_itself,
       LogAt::kStandardInput,
       Only::kAny,
       Output::kAppendToLog},
      {"PageOverTheLogOnStandardInput",
       {"--log", "-", "--html", "../stdin", "30"},
       log30(),
       "",
       2,
       usage("option --html names the log being read; the page would replace it"),
       LogAt::kStandardInput},
      {"PageOverTheReport",
       {"--html", "out.txt", "261221", "30"},
       log30(),
       "",
       2,
       usage("option --html names standard output; the page would replace the report"),
       LogAt::kDayPath,
       Only::kAny,
       Output::kWorkFile},
      with({"PageOverTheReportAppendedTo",
            {"--html", "out.txt", "261221", "30"},
            log30(),
            "an earlier report",
            2,
            usage("option --html names standard output; the page would replace the report"),
            LogAt::kDayPath,
            Only::kAny,
            Output::kAppendWork},
           [](ArgCase* c) {
             // Must be the same text as the row's expected output. The test writes this file
             // first, then keeps its content because the output is appended, and at the end
             // compares it both as standard output and as a file that was there before. Without it
             // out.txt would start empty and the comparison would fail.
             c->files = {{"out.txt", "an earlier report"}};
           }),
      with({"PageOverTheReportByItsDeviceName",
            {"--html", "/dev/stdout", "261221", "30"},
            log30(),
            "",
            2,
            usage("option --html names standard output; the page would replace the report"),
            LogAt::kDayPath,
            Only::kPosix},
           [](ArgCase* c) { c->only_because = "Windows has no /dev/stdout"; }),
      {"LongLineFromAPipeToAClosedOutput",
       {"--log", "-", "30"},
       ev("10:00:00'000") + huge_line() + "\n",
       "",
       1,
       kCannotWrite,
       LogAt::kPipe,
       Only::kAny,
       Output::kClosed},

      // Usage errors: nothing is read and nothing reported.
      {"UnknownOption",
       {"--threshold", "30", "261221"},
       log30(),
       "",
       2,
       usage("unknown option '--threshold'; the options are --log FILE, --from DAY, --to DAY, "
             "--days-limit N, --gap, --summary, --by hour, --shifts LIST, --format FORM, "
             "--csv-separator C, --per-unit, --html FILE, --planned FILE, --metrics FILE, "
             "--watch, --on-silence CMD, --on-silence-timeout SECONDS, --check, --warning RANGE, "
             "--critical RANGE, --timeout "
             "SECONDS, --until-now, --help, "
             "--version")},
      {"PageTwice",
       {"--html", "a.html", "--html", "b.html", "261221", "30"},
       log30(),
       "",
       2,
       usage("option --html is given twice; one page is written")},
      {"PageOverTheLog",
       {"--html", "Log/Log[261221]/EQP_LOG261221.log", "261221", "30"},
       log30(),
       "",
       2,
       usage("option --html names the log being read; the page would replace it")},
      {"PageOverTheLogUnderAnotherName",
       {"--log", "logs/old.log", "--html", "logs/../logs/./old.log", "30"},
       log30(),
       "",
       2,
       usage("option --html names the log being read; the page would replace it"),
       LogAt::kNamedFile},
      {"PageToStandardOutput",
       {"--html", "-", "261221", "30"},
       log30(),
       "",
       2,
       usage("option --html needs a FILE to write the page into; standard output holds the "
             "report")},
      refused("SwitchWithAValue", {"--gap=1", "261221", "30"}, "option --gap takes no value"),
      refused("LogWithoutItsFile", {"261221", "30", "--log"}, "option --log needs a FILE"),
      refused("NoArgumentsButOptions", {"--gap"},
              "missing DAY and THRESHOLD: the arguments are DAY THRESHOLD"),
      refused("NoThreshold", {"261221"}, "missing THRESHOLD: the arguments are DAY THRESHOLD"),
      {"NoThresholdAfterTheLog",
       {"--log", "logs/old.log"},
       log30(),
       "",
       2,
       usage("missing THRESHOLD: the arguments are --log FILE THRESHOLD"),
       LogAt::kNamedFile},
      // Three arguments are two days and the threshold.
      {"TwoDaysOneMissing",
       {"261221", "30", "40"},
       log30(),
       "",
       1,
       about("./Log/Log[30]/EQP_LOG30.log", cannot_open_because("no such file"))},
      {"DayBesideTheLog",
       {"--log", "logs/old.log", "261221", "30"},
       log30(),
       "",
       2,
       usage("unexpected argument '261221': a DAY cannot be used with --log, which names the log; "
             "the arguments are --log FILE THRESHOLD"),
       LogAt::kNamedFile},
      refused("DayTooLong", {"2612210", "30"}, "DAY '2612210' is refused: " + day_rule),
      refused("DayWithASeparator", {"..\\26", "30"}, "DAY '..\\26' is refused: " + day_rule),
      refused("NegativeThreshold", {"261221", "-1"},
              "THRESHOLD '-1' is refused: " + threshold_rule()),
      refused("ThresholdWithTrailingBytes", {"261221", "30s"},
              "THRESHOLD '30s' is refused: " + threshold_rule()),
      refused("LongArgumentCutInTheMessage",
              {"--log", "old.log", "30",
               std::string(windows_program() ? 20000 : kLongestArgument, 'x')},
              "unexpected argument '" + std::string(60, 'x') +
                  "\u2026': the arguments are --log FILE THRESHOLD"),
      {"LongArgumentCutBetweenCharacters",
       {"--log", "old.log", "30",
        std::string(59, 'x') +
            [] {
              // A function called on the spot, since a loop cannot stand inside the braces of a
              // row.
              std::string many;
              // The string constructor used for the x's repeats a single char, and this character
              // takes two bytes in UTF-8, so it is appended as a string, 200 bytes in all.
              for (int i = 0; i < 100; ++i)
                many += "\u00E9";
              // With the 59 x's before it the argument is 259 bytes long. A cut after 60 bytes, as
              // in the row above, would fall between the two bytes of the first of these
              // characters, so the message is expected to drop it whole and show 59 x's before the
              // ellipsis.
              return many;
            }()},
       log30(),
       "",
       2,
       usage("unexpected argument '" + std::string(59, 'x') +
             "\u2026': the arguments are --log FILE THRESHOLD")},
      refused("ArgumentShownInUtf8", {"--log", "old.log", "30", "\u03A9mega"},
              "unexpected argument '\u03A9mega': the arguments are --log FILE THRESHOLD"),
      refused("ThresholdNoNumber", {"261221", "abc"},
              "THRESHOLD 'abc' is refused: " + threshold_rule()),

      // The ranges that are refused.
      {"RangeBackwards",
       {"--from", "261222", "--to", "261221", "30"},
       log30(),
       "",
       2,
       usage("option --from '261222' comes after --to '261221'; the range goes forward")},
      refused("RangeFromADayThatDoesNotExist", {"--from", "261232", "--to", "270101", "30"},
              "option --from '261232' is refused: a date yymmdd that exists, in 2000 to 2099"),
      {"RangeOfMoreThan366Days",
       {"--from", "260101", "--to", "270102", "30"},
       log30(),
       "",
       2,
       usage("the range 260101 to 270102 holds 367 days; at most 366 are read unless "
             "--days-limit raises it")},
  };
}

// The test body is in argument_run_test.cc, so both sources have to be linked into one program.
// GoogleTest requires the names from row_name to be unique within this instantiation and made of
// letters, digits and underscores. Rows for the other platform are registered as well and skipped
// when they run, so they show up as skipped instead of vanishing from the list.
INSTANTIATE_TEST_SUITE_P(Usage, ArgumentModeRun, ::testing::ValuesIn(usage_rows()), row_name);

}  // namespace
