// Copyright 2026 The gap_report authors.

#include "command_line.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// What an accepted line must yield. The rows fill it by position and leave trailing fields at
// these defaults, so a new field belongs at the end; one put in the middle would shift the values
// of the rows.
struct Accepted {
  Action action = Action::kReport;
  std::string day_code = "";
  // Empty without --log, which the rows write as {}. For standard input it holds "-" as given, not
  // a translated name.
  std::optional<std::string> log_path = std::nullopt;
  float threshold_seconds = 0;
  bool show_gap = false;
  std::optional<std::string> html_path = std::nullopt;
  bool per_unit = false;
};

struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  // Whether "/?" asks for help. When false the same argument is taken as a DAY and refused for its
  // slash.
  bool slash_help;
  std::optional<Accepted> accepted;  ///< Empty when the line is refused.
  std::string error = "";            ///< The message when refused.
};

// Runs each row through the parser once and compares either the parsed fields or the exact error
// message. The rows also fix which complaint wins: "--log x.log 261221 30" has room for one plain
// argument, so 261221 takes the place of THRESHOLD and it is 30 that is reported as unexpected.
TEST(ParseCommandLine, AcceptsOrRefusesEachLine) {
  // These three texts end several messages and are compared in full, so a change of wording in the
  // parser has to be made here as well.
  const std::string day_rule = "1 to 6 bytes, none of them a blank, '/', '\\' or ':'";
  const std::string threshold_rule = "a decimal number of seconds, 0 or more: 30, 2.5, 1e-3";
  // An unknown option is quoted without its value: "--threshold=30" is reported as '--threshold',
  // followed by this list.
  const std::string options = "--log FILE, --gap, --per-unit, --html FILE, --help, --version";
  // Some rows pin how arguments are split. "--log=a=b.log" is cut at the first '=' only, giving
  // the path "a=b.log". In "--log --gap 5" the option takes its neighbour unexamined, so "--gap"
  // is the path and show_gap stays false. After "--", "--gap" is a DAY of 5 bytes. "-1" and "-.5"
  // reach the THRESHOLD rule and are refused there, while "-g" is an unknown option and "-" alone
  // is a DAY.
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
      {"threshold past single precision is infinite",
       {"261221", "1e400"},
       false,
       Accepted{Action::kReport, "261221", {}, INFINITY}},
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
      {"--log twice",
       {"--log", "a", "--log", "b", "30"},
       false,
       std::nullopt,
       "option --log is given twice; one log is read"},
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
      {"one argument too many",
       {"261221", "30", "40"},
       false,
       std::nullopt,
       "unexpected argument '40': the arguments are DAY THRESHOLD"},
      {"a day beside --log",
       {"--log", "x.log", "261221", "30"},
       false,
       std::nullopt,
       "unexpected argument '30': the arguments are --log FILE THRESHOLD"},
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
      {"empty threshold",
       {"261221", ""},
       false,
       std::nullopt,
       "THRESHOLD '' is refused: " + threshold_rule},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each row, so that no field or message of an earlier row can make a later one pass.
    CommandLine line;
    std::string error;
    const bool accepted = parse_command_line(c.args, c.slash_help, &line, &error);
    // ASSERT ends the whole test on a mismatch, because *c.accepted is read below for accepted
    // lines. The parser's message is printed to show why a line was refused.
    ASSERT_EQ(accepted, c.accepted.has_value()) << error;
    if (!accepted) {
      EXPECT_EQ(error, c.error);
      // After a refusal only the message is checked; nothing is required of the fields in line.
      continue;
    }
    const Accepted& want = *c.accepted;
    EXPECT_EQ(line.action, want.action);
    // Help and version are checked by their action alone. The DAY that the --version row lists is
    // therefore not compared.
    if (want.action != Action::kReport) continue;
    EXPECT_EQ(line.day_code, want.day_code);
    EXPECT_EQ(line.log_path, want.log_path);
    // Exact comparison works because the rows hold the same single-precision values: "0.1" must
    // give 0.1f, and "1e400" must give infinity, which equals INFINITY.
    EXPECT_EQ(line.threshold_seconds, want.threshold_seconds);
    // The comparison above takes -0.0f and 0.0f as equal, so the sign of "-0" is checked apart.
    EXPECT_EQ(std::signbit(line.threshold_seconds), std::signbit(want.threshold_seconds));
    EXPECT_EQ(line.show_gap, want.show_gap);
    EXPECT_EQ(line.html_path, want.html_path);
    EXPECT_EQ(line.per_unit, want.per_unit);
  }
}

// Parses two lines into the same CommandLine. The first sets the switches and both paths, the
// second none of them, so whatever is still set afterwards was left over from the first.
TEST(ParseCommandLine, ForgetsWhatAnEarlierLineSet) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(parse_command_line({"--gap", "--per-unit", "--log", "a", "--html", "a.html", "1"},
                                 false, &line, &error));
  ASSERT_TRUE(parse_command_line({"261221", "2"}, false, &line, &error));
  EXPECT_FALSE(line.show_gap);
  EXPECT_FALSE(line.per_unit);
  // Tests that the optional is empty, not that its text is; a path reset to "" would fail here.
  EXPECT_FALSE(line.log_path);
  EXPECT_FALSE(line.html_path);
  // The first line used --log and so had no DAY; this one must come from the second line.
  EXPECT_EQ(line.day_code, "261221");
}

TEST(HelpText, ListsTheUsageEachOptionAndTheExitStatuses) {
  const std::string help = help_text(false);
  // Each part is searched for on its own, so their order is not checked. Parts that end in a
  // newline also pin the end of their line, and leading blanks pin the indentation.
  for (const char* part :
       {"usage: gap_report [OPTIONS] DAY THRESHOLD\n",
        "       gap_report [OPTIONS] --log FILE THRESHOLD\n", "  --log FILE      read FILE",
        "  --gap           write in front of each reported line the silence",
        "  --per-unit      measure each unit of the equipment (the first word",
        "  -h, --help      write this help and end\n",
        "  --version       write the version and the byte kernel the scan\n"
        "                  uses, and end\n",
        "environment:\n  GAP_REPORT_KERNEL scan with this byte kernel",
        "  0  the whole log was read", "  1  the log could not be opened or read",
        "  2  the command line was refused\n"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part << "\nin\n" << help;
  }
  // help was built for a system where "/?" is no switch, so it must not be offered; the text built
  // with true must list it beside -h.
  EXPECT_EQ(help.find("/?"), std::string::npos);
  EXPECT_NE(help_text(true).find("  -h, --help, /?  write this help and end\n"), std::string::npos)
      << help_text(true);
  // Walks the lines: at is where one starts, end the newline that closes it. For "abc\nde\n" at
  // takes 0 and 4 while end takes 3 and 6, and the walk stops when at reaches the size, 7.
  for (size_t at = 0, end; at < help.size(); at = end + 1) {
    end = help.find('\n', at);
    // The newline is not counted, so a line may hold 80 bytes before it.
    EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
  }
}

// The kernel's name is passed in and printed as given, so the test does not depend on which kernel
// the machine would use.
TEST(VersionText, IsTheNameTheBuildsVersionAndTheKernel) {
  EXPECT_EQ(version_text("sse2"),
            std::string("gap_report ") + GAP_REPORT_VERSION + "\nkernel: sse2\n");
}

// The message goes in without a newline or program name, in the form parse_command_line() leaves
// it in error; this function adds both.
TEST(UsageErrorText, IsOneLineWithThePointerToTheHelp) {
  EXPECT_EQ(usage_error_text("missing THRESHOLD"),
            "gap_report: missing THRESHOLD (see gap_report --help)\n");
}

}  // namespace
