// Copyright 2026 The gap_report authors.

#include "cli/help_text.h"

#include "cli/argument_values.h"
#include "cli/option_table.h"
#include "cli/version.h"

namespace {

/// Where the help of each row starts. A name that leaves less than two
/// blanks before it stands on a line of its own, its help on the next.
constexpr size_t kHelpColumn = 18;

/// Appends the row of `name` and its lines of `help` ('\n' between them) to `text`.
void add_row(std::string_view name, std::string_view help, std::string* text) {
  std::string line = "  " + std::string(name);
  // At least two blanks must part name and help, so a name of up to 14 bytes shares its line.
  // "--metrics FILE" gives 2 + 14 = 16, and 16 + 2 is not above 18; "GAP_REPORT_KERNEL" gives 19
  // and stands alone.
  if (line.size() + 2 > kHelpColumn) {
    *text += line + "\n";
    line.clear();
  }
  while (!help.empty()) {
    const size_t end = help.find('\n');
    // Pads what the line holds, the name on the first pass or nothing afterwards, so that each
    // line of help starts in the same column.
    line.resize(kHelpColumn, ' ');
    *text += line + std::string(help.substr(0, end)) + "\n";
    line.clear();
    // The last line has no '\n' after it. Without the test, npos + 1 would wrap to 0 and the same
    // text would be taken again without end.
    help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
  }
}

// Only the log's path depends on `slash_help`. The adjacent literals are joined before any `+`
// applies, and the std::string made around the path is what lets `+` append the text on both
// sides.
std::string usage_and_rule(bool slash_help) {
  return "usage: gap_report [OPTIONS] DAY THRESHOLD\n"
         "       gap_report [OPTIONS] --log FILE THRESHOLD\n"
         "       gap_report [OPTIONS] DAY DAY... THRESHOLD\n"
         "       gap_report [OPTIONS] --from DAY --to DAY THRESHOLD\n"
         "       gap_report [OPTIONS] --log FILE --log FILE... THRESHOLD\n"
         "       gap_report --watch [OPTIONS] [DAY | --log FILE] THRESHOLD\n"
         "       gap_report --check [OPTIONS] DAY|--log FILE THRESHOLD\n"
         "       gap_report --check [OPTIONS] -w RANGE [-c RANGE] DAY|--log FILE\n"
         "       gap_report      (no arguments: asks for the day and the threshold)\n"
         "\n"
         "Writes each line of an equipment log that follows a silence of more than\n"
         "THRESHOLD seconds, but for start events, the first line and lines after one\n"
         "stamped 00:00:00'000. The day's log is " +
         std::string(slash_help ? ".\\Log\\Log[DAY]\\EQP_LOGDAY.log"
                                : "./Log/Log[DAY]/EQP_LOGDAY.log") +
         ".\n"
         "With several days each line comes after its day and a tab, and a silence\n"
         "across midnight between two days that follow each other is reported too.\n"
         "\n";
}

// Fixed text that no table feeds: when an exit status changes, this has to be changed by hand.
constexpr std::string_view kExitStatuses =
    "exit status:\n"
    "  0  the whole log was read, whether or not a line was reported\n"
    "  1  a log could not be opened or read (the other days are still reported), or\n"
    "     the report, the page or the metrics could not be written\n"
    "  2  the command line was refused\n"
    "  --watch: 130 when Ctrl-C (SIGINT) ended it, 143 for SIGTERM, 1 as above\n"
    "  --check: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (no log, a read error,\n"
    "     a refused command line, --timeout, and --help or --version with --check)\n";

}  // namespace

// Puts the usage text first, then the rows that add_row lays out for the arguments, the options
// and the environment. The exit statuses go in as they stand, already aligned.
std::string help_text(bool slash_help) {
  std::string text = usage_and_rule(slash_help);
  add_row("DAY", "yymmdd: " + std::string(kDayAllowed), &text);
  add_row("THRESHOLD", kThresholdAllowed, &text);
  text += "\noptions:\n";
  for (const OptionSpec& option : all_options()) {
    std::string name;
    // The short spelling comes first: "-w, --warning RANGE" is 19 bytes, so its help starts on the
    // next line.
    if (!option.alias.empty()) name += std::string(option.alias) + ", ";
    name += option.name;
    if (!option.value_name.empty()) name += " " + std::string(option.value_name);
    // "/?" is no spelling in the option table, so the row gets it here.
    if (option.name == "--help" && slash_help) name += ", /?";
    add_row(name, option.help, &text);
  }
  text += "\n" + std::string(kExitStatuses) + "\nenvironment:\n";
  add_row("GAP_REPORT_KERNEL",
          "scan with this byte kernel (avx2, sse41, sse2 or\nswar) instead of the fastest the "
          "processor has",
          &text);
  return text;
}

std::string version_text(std::string_view kernel_name) {
  return "gap_report " + std::string(kGapReportVersion) + "\nkernel: " + std::string(kernel_name) +
         "\n";
}
