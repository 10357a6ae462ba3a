// Copyright 2026 The gap_report authors.

#include "cli/command_line.h"
#include "cli/help_text.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

using Action = CommandLine::Action;

// What an accepted line must leave in CommandLine. The rows fill it by position, so a new field
// goes at the end; the defaults are those of a plain report, and a row names just the fields up to
// the last one that differs.
struct Accepted {
  Action action = Action::kReport;
  std::string day_code = "";
  // When set, the path must equal it and the day code is not compared; when empty, the expected
  // path is worked out from day_code.
  std::optional<std::string> log_path = std::nullopt;
  float threshold_seconds = 0;
  bool show_gap = false;
  std::optional<std::string> html_path = std::nullopt;
  bool per_unit = false;
};

struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  // Passed on to parse_command_line: with true, `/?` asks for the help; with false it is read as a
  // DAY and refused for its slash.
  bool slash_help;
  std::optional<Accepted> accepted;  ///< Empty when the line is refused.
  std::string error = "";            ///< The message when refused.
};

// Each row is parsed into a new CommandLine, then either the whole error message or the fields of
// `Accepted` are compared. The texts shared by several messages are kept once, so a change of
// wording is made in one place.
TEST(ParseCommandLine, AcceptsOrRefusesEachLine) {
  const std::string day_rule = "1 to 6 bytes, none of them a blank, '/', '\\' or ':'";
  const std::string threshold_rule = "a decimal number of seconds, 0 or more: 30, 2.5, 1e-3";
  // Stands between "is refused: " and the rule when the number is well formed but too big, as 1e39
  // is; a malformed one such as 1e gets the rule alone.
  const std::string not_finite = "it is not finite in single precision (beyond 3.4e38); ";
  const std::string range_forms =
      "a RANGE of seconds is 30 (alert above 30), 30: (below 30), ~:30 (above 30), 10:30 "
      "(outside 10 to 30) or @10:30 (inside)";
  // Part of the messages for unknown options, which are compared in full: an option added to that
  // list has to be added here at the same place.
  const std::string options =
      "--log FILE, --from DAY, --to DAY, --days-limit N, --gap, --summary, --by hour, --shifts "
      "LIST, --format FORM, --csv-separator C, --per-unit, --html FILE, --planned FILE, "
      "--metrics FILE, --watch, --on-silence CMD, "
      "--on-silence-timeout SECONDS, --check, --warning RANGE, --critical RANGE, --timeout "
      "SECONDS, --until-now, --help, --version";
  // The thresholds probe the edges of single precision, whose largest value is about 3.4028e38:
  // 3.4e38 fits, 3.5e38 does not, 1e99 fits a double but not a float, and 1e400 fits neither.
  // Among the options, `--log --gap 5` shows that an option's value is taken as it stands, so
  // `--gap` becomes the path and the gap stays off.
  const ParseCase cases[] = {
      // Accepted lines.
      {"day and threshold", {"261221", "30"}, false, Accepted{Action::kReport, "261221", {}, 30}},
      {"any day of 1 to 6 bytes", {"a", "2.5"}, false, Accepted{Action::kReport, "a", {}, 2.5f}},
      {"'-' alone is a day", {"-", "1"}, false, Accepted{Action::kReport, "-", {}, 1}},
      {"threshold 0", {"261221", "0"}, false, Accepted{Action::kReport, "261221", {}, 0}},
      {"minus zero is no negative threshold",
       {"261221", "-0"},
       false,
       Accepted{Action::kReport, "261221", {}, -0.0f}},
      {"threshold rounded to single precision",
       {"261221", "0.1"},
       false,
       Accepted{Action::kReport, "261221", {}, 0.1f}},
      {"threshold with exponent and sign",
       {"261221", "+3e1"},
       false,
       Accepted{Action::kReport, "261221", {}, 30}},
      {"the largest threshold single precision holds",
       {"261221", "3.4e38"},
       false,
       Accepted{Action::kReport, "261221", {}, 3.4e38f}},
      {"--gap anywhere",
       {"261221", "--gap", "30"},
       false,
       Accepted{Action::kReport, "261221", {}, 30, true}},
      {"--log FILE, no day",
       {"--log", "old.log", "30"},
       false,
       Accepted{Action::kReport, "", "old.log", 30}},
      {"--log=FILE", {"--log=a=b.log", "30"}, false, Accepted{Action::kReport, "", "a=b.log", 30}},
      {"--log - is standard input",
       {"--gap", "--log", "-", "5"},
       false,
       Accepted{Action::kReport, "", "-", 5, true}},
      {"--html FILE",
       {"--html", "day.html", "261221", "30"},
       false,
       Accepted{Action::kReport, "261221", {}, 30, false, "day.html"}},
      {"--html=FILE with --log and --gap",
       {"--log", "a.log", "--html=out/a b.html", "--gap", "30"},
       false,
       Accepted{Action::kReport, "", "a.log", 30, true, "out/a b.html"}},
      {"--per-unit with --gap and --html",
       {"--per-unit", "--log", "a.log", "--gap", "--html", "a.html", "30"},
       false,
       Accepted{Action::kReport, "", "a.log", 30, true, "a.html", true}},
      {"--log takes the next argument whatever it is",
       {"--log", "--gap", "5"},
       false,
       Accepted{Action::kReport, "", "--gap", 5}},
      {"-- ends the options",
       {"--", "--gap", "30"},
       false,
       Accepted{Action::kReport, "--gap", {}, 30, false}},
      {"--help", {"--help"}, false, Accepted{Action::kHelp}},
      {"-h", {"-h"}, false, Accepted{Action::kHelp}},
      {"--help wins over what follows it",
       {"--help", "--nonsense", "1", "2", "3"},
       false,
       Accepted{Action::kHelp}},
      {"--version", {"261221", "--version"}, false, Accepted{Action::kVersion, "261221"}},
      {"/? where slashes are switches", {"/?"}, true, Accepted{Action::kHelp}},

      // Refused lines.
      {"/? elsewhere is a day",
       {"/?", "30"},
       false,
       std::nullopt,
       "DAY '/?' is refused: " + day_rule},
      {"unknown option",
       {"261221", "30", "--gaps"},
       false,
       std::nullopt,
       "unknown option '--gaps'; the options are " + options},
      {"unknown option with a value",
       {"--threshold=30"},
       false,
       std::nullopt,
       "unknown option '--threshold'; the options are " + options},
      {"unknown short option",
       {"-g", "261221", "30"},
       false,
       std::nullopt,
       "unknown option '-g'; the options are " + options},
      {"switch with a value",
       {"--gap=yes", "261221", "30"},
       false,
       std::nullopt,
       "option --gap takes no value"},
      {"--log without its FILE", {"30", "--log"}, false, std::nullopt, "option --log needs a FILE"},
      {"--log with an empty FILE",
       {"--log=", "30"},
       false,
       std::nullopt,
       "option --log needs a FILE: a path, or - for standard input"},
      {"--html without its FILE",
       {"261221", "30", "--html"},
       false,
       std::nullopt,
       "option --html needs a FILE"},
      {"--html with an empty FILE",
       {"--html=", "261221", "30"},
       false,
       std::nullopt,
       "option --html needs a FILE to write the page into; standard output holds the report"},
      {"--html to standard output",
       {"--html", "-", "261221", "30"},
       false,
       std::nullopt,
       "option --html needs a FILE to write the page into; standard output holds the report"},
      {"--html twice",
       {"--html", "a.html", "--html=b.html", "261221", "30"},
       false,
       std::nullopt,
       "option --html is given twice; one page is written"},
      {"only options",
       {"--gap"},
       false,
       std::nullopt,
       "missing DAY and THRESHOLD: the arguments are DAY THRESHOLD"},
      {"no threshold",
       {"261221"},
       false,
       std::nullopt,
       "missing THRESHOLD: the arguments are DAY THRESHOLD"},
      {"no threshold after --log",
       {"--log", "x.log"},
       false,
       std::nullopt,
       "missing THRESHOLD: the arguments are --log FILE THRESHOLD"},
      {"a day beside --log",
       {"--log", "x.log", "261221", "30"},
       false,
       std::nullopt,
       "unexpected argument '261221': a DAY cannot be used with --log, which names the log; the "
       "arguments are --log FILE THRESHOLD"},
      {"an argument after the threshold of --log",
       {"--log", "x.log", "30", "extra"},
       false,
       std::nullopt,
       "unexpected argument 'extra': the arguments are --log FILE THRESHOLD"},
      {"day of 7 bytes",
       {"2612210", "30"},
       false,
       std::nullopt,
       "DAY '2612210' is refused: " + day_rule},
      {"empty day", {"", "30"}, false, std::nullopt, "DAY '' is refused: " + day_rule},
      {"day with a slash",
       {"26/221", "30"},
       false,
       std::nullopt,
       "DAY '26/221' is refused: " + day_rule},
      {"day with a backslash",
       {"26\\221", "30"},
       false,
       std::nullopt,
       "DAY '26\\221' is refused: " + day_rule},
      {"day with a colon", {"C:", "30"}, false, std::nullopt, "DAY 'C:' is refused: " + day_rule},
      {"day with a blank",
       {"26 21", "30"},
       false,
       std::nullopt,
       "DAY '26 21' is refused: " + day_rule},
      {"negative threshold",
       {"261221", "-1"},
       false,
       std::nullopt,
       "THRESHOLD '-1' is refused: " + threshold_rule},
      {"negative fraction",
       {"261221", "-.5"},
       false,
       std::nullopt,
       "THRESHOLD '-.5' is refused: " + threshold_rule},
      {"no number",
       {"261221", "x5"},
       false,
       std::nullopt,
       "THRESHOLD 'x5' is refused: " + threshold_rule},
      {"bytes after the number",
       {"261221", "30abc"},
       false,
       std::nullopt,
       "THRESHOLD '30abc' is refused: " + threshold_rule},
      {"an exponent without digits",
       {"261221", "1e"},
       false,
       std::nullopt,
       "THRESHOLD '1e' is refused: " + threshold_rule},
      {"a blank before the number",
       {"261221", " 30"},
       false,
       std::nullopt,
       "THRESHOLD ' 30' is refused: " + threshold_rule},
      {"not a number",
       {"261221", "nan"},
       false,
       std::nullopt,
       "THRESHOLD 'nan' is refused: " + threshold_rule},
      {"a threshold that rounds to infinity",
       {"261221", "1e99"},
       false,
       std::nullopt,
       "THRESHOLD '1e99' is refused: " + not_finite + threshold_rule},
      {"a threshold past double precision",
       {"261221", "1e400"},
       false,
       std::nullopt,
       "THRESHOLD '1e400' is refused: " + not_finite + threshold_rule},
      {"just past the largest single",
       {"261221", "3.5e38"},
       false,
       std::nullopt,
       "THRESHOLD '3.5e38' is refused: " + not_finite + threshold_rule},
      {"an infinite threshold of a watch of today",
       {"--watch", "1e39"},
       false,
       std::nullopt,
       "THRESHOLD '1e39' is refused: " + not_finite + threshold_rule},
      {"an infinite --critical",
       {"--check", "--critical", "1e39", "261221", "30"},
       false,
       std::nullopt,
       "option --critical '1e39' is refused: it holds a number that is not finite in single "
       "precision (beyond 3.4e38); " +
           range_forms},
      {"empty threshold",
       {"261221", ""},
       false,
       std::nullopt,
       "THRESHOLD '' is refused: " + threshold_rule},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so nothing from one row can leak into the next; parsing twice into one
    // object has its own test below.
    CommandLine line;
    std::string error;
    const bool accepted = parse_command_line(c.args, c.slash_help, &line, &error);
    // Ends the test on a mismatch, since `*c.accepted` below must not be read when the row has
    // none; the error printed tells why a line was refused.
    ASSERT_EQ(accepted, c.accepted.has_value()) << error;
    if (!accepted) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    const Accepted& want = *c.accepted;
    EXPECT_EQ(line.action, want.action);
    // Help and version runs end here, so the day in the --version row is not compared.
    if (want.action != Action::kReport) continue;
    // Every report row names one log; the assertion keeps logs[0] from being read out of an empty
    // list.
    ASSERT_EQ(line.logs.size(), 1u);
    if (want.log_path) {
      EXPECT_EQ(line.logs[0].path, *want.log_path);
    } else {
      EXPECT_EQ(line.logs[0].day_code, want.day_code);
      // A DAY stands for a file in the current directory: the path is "./" and the name that
      // day_log_name gives.
      EXPECT_EQ(line.logs[0].path, "./" + day_log_name(want.day_code));
    }
    // Compared exactly: the argument 0.1 must round to the same single precision value as the
    // literal 0.1f.
    EXPECT_EQ(line.threshold_seconds, want.threshold_seconds);
    // -0.0f == 0.0f holds, so the comparison above cannot tell them apart; this one makes sure
    // that `-0` keeps its sign.
    EXPECT_EQ(std::signbit(line.threshold_seconds), std::signbit(want.threshold_seconds));
    EXPECT_EQ(line.show_gap, want.show_gap);
    // Compares the optionals themselves, so a path where none is wanted fails just as a wrong one
    // does.
    EXPECT_EQ(line.html_path, want.html_path);
    EXPECT_EQ(line.per_unit, want.per_unit);
  }
}

// Parses twice into the same object: the first line sets switches, a page and a log, and the
// second gives none of them, so whatever still shows would be left over from the first.
TEST(ParseCommandLine, ForgetsWhatAnEarlierLineSet) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(parse_command_line({"--gap", "--per-unit", "--log", "a", "--html", "a.html", "1"},
                                 false, &line, &error));
  ASSERT_TRUE(parse_command_line({"261221", "2"}, false, &line, &error));
  EXPECT_FALSE(line.show_gap);
  EXPECT_FALSE(line.per_unit);
  EXPECT_FALSE(line.html_path);
  // The logs must be replaced, not added to: with `a` kept there would be two.
  ASSERT_EQ(line.logs.size(), 1u);
  EXPECT_EQ(line.logs[0].day_code, "261221");
}

// Looks for the start of chosen entries, then checks the layout of every line. Most parts stop in
// mid-sentence, so the rest of an explanation can change without breaking the test; a part with a
// newline inside also fixes that the explanation begins on the next line.
TEST(HelpText, ListsTheUsageEachOptionAndTheExitStatuses) {
  const std::string help = help_text(false);
  for (const char* part :
       {"usage: gap_report [OPTIONS] DAY THRESHOLD\n",
        "       gap_report [OPTIONS] --log FILE THRESHOLD\n", "  --log FILE      read FILE",
        "  --gap           write in front of each reported line the silence",
        "  --per-unit      measure each unit of the equipment (the first word",
        "  --planned FILE  read planned quiet periods from FILE",
        "  -h, --help      write this help and end\n",
        "  --csv-separator C\n                  part the fields of --format csv by C",
        "       gap_report --check [OPTIONS] -w RANGE [-c RANGE] DAY|--log FILE\n",
        "  -w, --warning RANGE\n                  with --check, WARNING when the longest silence",
        "  -c, --critical RANGE\n                  with --check, CRITICAL when the longest",
        "  -t, --timeout SECONDS\n                  with --check, answer UNKNOWN once SECONDS",
        "  -V, --version   write the version",
        "a refused command line, --timeout, and --help or --version with --check)\n",
        "  --on-silence CMD\n                  with --watch, run CMD once per silence",
        "environment:\n  GAP_REPORT_KERNEL\n                  scan with this byte kernel",
        "  0  the whole log was read", "  1  a log could not be opened or read",
        "  2  the command line was refused\n"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part << "\nin\n" << help;
  }
  // Without slash switches `/?` must not be offered, since there it is read as a DAY.
  EXPECT_EQ(help.find("/?"), std::string::npos);
  // Between the indent of two blanks and the two blanks before the help there is room for 14
  // bytes: "-h, --help, /?" fills it exactly, 2 + 14 + 2 = 18.
  EXPECT_NE(help_text(true).find("  -h, --help, /?  write this help and end\n"), std::string::npos)
      << help_text(true);
  // Walks the help line by line; `end` is the position of the newline, so `line` comes without it
  // and `at` moves on to the byte after it.
  for (size_t at = 0, end; at < help.size(); at = end + 1) {
    end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    EXPECT_LE(line.size(), 80u) << line;
    // A name is never run into its help: the help starts in the column,
    // after two blanks at least, or the name stands alone on its line.
    if (line.rfind("  -", 0) == 0) {
      // Help in the column starts at byte 18, after blanks at 16 and 17. In "  --log FILE
      // read FILE" the name ends at byte 11 and the `r` is byte 18. The size test has to come
      // first: compare throws when its position lies past the end, and line[18] must exist.
      const bool in_column = line.size() > 18 && line.compare(16, 2, "  ") == 0 && line[18] != ' ';
      // The search starts behind the indent; "  --csv-separator C" has no pair of blanks after it
      // and so counts as alone, its help being on the line below.
      const bool alone = line.find("  ", 2) == std::string::npos;
      EXPECT_TRUE(in_column || alone) << line;
    }
  }
}

// The version is taken from the build's GAP_REPORT_VERSION, so a new version number needs no
// change here; the kernel line repeats the name passed in.
TEST(VersionText, IsTheNameTheBuildsVersionAndTheKernel) {
  EXPECT_EQ(version_text("sse2"),
            std::string("gap_report ") + GAP_REPORT_VERSION + "\nkernel: sse2\n");
}

// The function adds the program's name, the pointer to the help and the line end; the message goes
// in bare, without a newline of its own.
TEST(UsageErrorText, IsOneLineWithThePointerToTheHelp) {
  EXPECT_EQ(usage_error_text("missing THRESHOLD"),
            "gap_report: missing THRESHOLD (see gap_report --help)\n");
}

}  // namespace

namespace {

// Rows for lines that name logs by DAY, by range or by --log; `error` is looked at just for
// refused rows and may stay empty elsewhere.
struct ManyDaysCase {
  const char* name;
  std::vector<std::string> args;
  /// Each log's path and day, in order; empty when the line is refused.
  std::vector<std::pair<std::string, std::string>> logs;
  std::string error = "";
};

// Builds the pair expected for a DAY: day("x") gives "./" plus the log name of x, and "x" itself.
// It checks nothing, so a row can name a day code that is no date.
std::pair<std::string, std::string> day(const std::string& code) {
  return {"./" + day_log_name(code), code};
}

TEST(ParseCommandLine, NamesSeveralLogsInTheOrderGiven) {
  // Ranges include both ends and follow the calendar: 261130 to 261202 is three days, as November
  // has 30, and 2028 has a 29 February where 2027 has none. 250101 to 260102 is 365 + 2 = 367
  // days, one over the limit of 366. A file named by --log gets its day from a real date in its
  // name, so EQP_LOG261232.log gets none; a log given twice stays in the list twice.
  const ManyDaysCase cases[] = {
      {"days named", {"261222", "261221", "x", "30"}, {day("261222"), day("261221"), day("x")}},
      {"a range across a month's end",
       {"--from", "261130", "--to=261202", "30"},
       {day("261130"), day("261201"), day("261202")}},
      {"a range of one day", {"--from", "261221", "--to", "261221", "30"}, {day("261221")}},
      {"a leap day",
       {"--from", "280228", "--to", "280301", "5"},
       {day("280228"), day("280229"), day("280301")}},
      {"a range across the year's end",
       {"--to", "270101", "--from", "261231", "5"},
       {day("261231"), day("270101")}},
      {"--log twice reads it twice, each with the day of its name",
       {"--log", "a/EQP_LOG261221.log", "--log", "old.log", "--log", "a/EQP_LOG261221.log", "1"},
       {{"a/EQP_LOG261221.log", "261221"}, {"old.log", ""}, {"a/EQP_LOG261221.log", "261221"}}},
      {"a name of no date has no day",
       {"--log", "EQP_LOG261232.log", "1"},
       {{"EQP_LOG261232.log", ""}}},
      {"--from after --to",
       {"--from", "261222", "--to", "261221", "30"},
       {},
       "option --from '261222' comes after --to '261221'; the range goes forward"},
      {"a date that does not exist",
       {"--from", "261232", "--to", "270101", "30"},
       {},
       "option --from '261232' is refused: a date yymmdd that exists, in 2000 to 2099"},
      {"no leap day in 2100's stead",
       {"--from", "270229", "--to", "270301", "30"},
       {},
       "option --from '270229' is refused: a date yymmdd that exists, in 2000 to 2099"},
      {"a day code that is no date",
       {"--from", "x", "--to", "261221", "30"},
       {},
       "option --from 'x' is refused: a date yymmdd that exists, in 2000 to 2099"},
      {"--from alone",
       {"--from", "261221", "30"},
       {},
       "option --from needs --to: the range is --from DAY --to DAY"},
      {"a day beside the range",
       {"--from", "261221", "--to", "261222", "261223", "30"},
       {},
       "unexpected argument '261223': a DAY cannot be used with --from and --to, which name the "
       "days; the arguments are --from DAY --to DAY THRESHOLD"},
      {"a range and --log",
       {"--from", "261221", "--to", "261222", "--log", "x", "30"},
       {},
       "options --from and --to name days, --log files: one of them names the logs"},
      {"367 days",
       {"--from", "250101", "--to", "260102", "30"},
       {},
       "the range 250101 to 260102 holds 367 days; at most 366 are read unless --days-limit "
       "raises it"},
      {"standard input twice",
       {"--log", "-", "--log=-", "30"},
       {},
       "option --log - is given twice; standard input is read once"},
      {"a bad days limit",
       {"--days-limit", "0", "261221", "30"},
       {},
       "option --days-limit '0' is refused: a whole number of days, 1 to 36525"},
  };
  for (const ManyDaysCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandLine line;
    std::string error;
    const bool accepted = parse_command_line(c.args, false, &line, &error);
    ASSERT_EQ(accepted, !c.logs.empty()) << error;
    if (!accepted) {
      EXPECT_EQ(error, c.error);
      continue;
    }
    // Must hold before the loop, which reads line.logs by the indexes of c.logs.
    ASSERT_EQ(line.logs.size(), c.logs.size());
    for (size_t i = 0; i < c.logs.size(); ++i) {
      EXPECT_EQ(line.logs[i].path, c.logs[i].first);
      EXPECT_EQ(line.logs[i].day_code, c.logs[i].second);
      // A date is expected with every day code but "x", the one code among the accepted rows that
      // is no date. A row with another such code has to be excluded here too.
      EXPECT_EQ(line.logs[i].date.has_value(),
                !c.logs[i].second.empty() && c.logs[i].second != "x");
    }
  }
}

// The limit counts the days with both ends: 366 + 365 = 731 for the two years, so a limit of 731
// lets the range through and 730 refuses it.
TEST(ParseCommandLine, DaysLimitLetsALongerRangeThrough) {
  CommandLine line;
  std::string error;
  // 2024 is a leap year.
  ASSERT_TRUE(parse_command_line(
      {"--days-limit", "731", "--from", "240101", "--to", "251231", "30"}, false, &line, &error))
      << error;
  EXPECT_EQ(line.logs.size(), 731u);
  // The last log being that of 251231 shows that the end of the range is read too.
  EXPECT_EQ(line.logs.back().day_code, "251231");
  EXPECT_FALSE(parse_command_line(
      {"--days-limit", "730", "--from", "240101", "--to", "251231", "30"}, false, &line, &error));
}

// Parses each run as it stands, then again with --planned added, and wants both accepted: the
// schedule must not clash with reports, summaries, other formats, watching or checks.
TEST(ParseCommandLine, PlannedGoesWithEveryRunOfTheArgumentMode) {
  const std::vector<std::vector<std::string>> runs = {
      {"261221", "30"},
      {"--gap", "261221", "30"},
      {"--summary", "--format", "csv", "261221", "261222", "30"},
      {"--format", "jsonl", "--per-unit", "--from", "261221", "--to", "261223", "30"},
      {"--html", "page.html", "--metrics", "day.prom", "--log", "old.log", "30"},
      {"--watch", "--on-silence", "true", "261221", "30"},
      {"--check", "-w", "10", "-c", "20", "--until-now", "261221"},
  };
  for (const std::vector<std::string>& run : runs) {
    SCOPED_TRACE(::testing::PrintToString(run));
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parse_command_line(run, false, &line, &error)) << error;
    EXPECT_FALSE(line.planned_path);
    std::vector<std::string> with_schedule = run;
    // Put in front, the pair cannot fall between an option and its value, such as `--log` and
    // `old.log`, and the run's own arguments keep their order.
    with_schedule.insert(with_schedule.begin(), {"--planned", "planned.txt"});
    ASSERT_TRUE(parse_command_line(with_schedule, false, &line, &error)) << error;
    EXPECT_EQ(line.planned_path, "planned.txt");
  }
}

// One CommandLine serves all the parses, so the second also has to undo what the first set: after
// a line with two days, several_logs() must be false again for one.
TEST(ParseCommandLine, TakesTheFormatsAndRefusesWhatDoesNotGoWithThem) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(parse_command_line(
      {"--format", "csv", "--csv-separator", ";", "--summary", "261221", "261222", "30"}, false,
      &line, &error))
      << error;
  EXPECT_EQ(line.format, OutputFormat::kCsv);
  EXPECT_EQ(line.csv_separator, ';');
  EXPECT_TRUE(line.summary);
  EXPECT_TRUE(line.several_logs());
  ASSERT_TRUE(parse_command_line({"--format=jsonl", "261221", "30"}, false, &line, &error));
  EXPECT_EQ(line.format, OutputFormat::kJsonLines);
  EXPECT_FALSE(line.several_logs());

  // These lines fail for one of two reasons: a bad value, or options that do not go together. A
  // separator has to be a single one of the four allowed, so `;;` fails although `;` passes, and
  // `--csv-separator ;` fails without --format csv even though its value is good.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--format", "xml", "261221", "30"}, "option --format 'xml' is refused: text, csv or jsonl"},
      {{"--format", "csv", "--csv-separator", "\"", "261221", "30"},
       "option --csv-separator '\"' is refused: one of , ; | or a tab"},
      {{"--format", "csv", "--csv-separator", ";;", "261221", "30"},
       "option --csv-separator ';;' is refused: one of , ; | or a tab"},
      {{"--csv-separator", ";", "261221", "30"}, "option --csv-separator is for --format csv"},
      {{"--gap", "--format", "jsonl", "261221", "30"},
       "option --gap is for --format text; csv and jsonl hold the silence as gap_ms"},
      {{"--gap", "--summary", "261221", "30"},
       "options --gap and --summary do not go together: the summary writes no line"},
  };
  for (const auto& [args, message] : refused) {
    SCOPED_TRACE(message);
    EXPECT_FALSE(parse_command_line(args, false, &line, &error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
