// Copyright 2026 The gap_report authors.

#include "cli/option_table.h"

#include "cli/argument_values.h"
#include "days/calendar.h"
#include "outputs/record_writer.h"
#include "scan/byte_class.h"

namespace {

// Told when --format is refused; the names must stay those that the option's entry in kOptions
// compares with.
constexpr std::string_view kFormats = "text, csv or jsonl";
/// Beyond the calendar's 100 years no limit tells anything more.
constexpr uint32_t kMaxDaysLimit = 36525;

/// Takes --from or --to into `*day`.
bool take_range_end(std::string_view name, std::string_view value, std::optional<std::string>* day,
                    std::string* error) {
  // Each end has its own `day`, so --from followed by --to is no repeat, while a second --from is
  // refused instead of replacing the first.
  if (*day) {
    *error = "option " + std::string(name) + " is given twice; one range is read";
    return false;
  }
  // The parsed day is only tested for being there; the text is kept as typed. Each end is judged
  // alone, since the other may not have been given yet.
  if (!parse_day_code(value)) {
    *error = "option " + std::string(name) + " '" + std::string(value) +
             "' is refused: " + std::string(kDateAllowed);
    return false;
  }
  *day = std::string(value);
  return true;
}

/// Takes the FILE of --html or --metrics into `*path`, once: `one` is what
/// is written ("page"), `what` what FILE holds ("the page").
bool take_output_file(std::string_view name, std::string_view one, std::string_view what,
                      std::string_view value, std::optional<std::string>* path,
                      std::string* error) {
  // A second FILE is refused rather than written too or put in place of the first: the path holds
  // one name.
  if (*path) {
    *error =
        "option " + std::string(name) + " is given twice; one " + std::string(one) + " is written";
    return false;
  }
  // The path "-" is refused with the empty one, as the page or the metrics would be mixed into the
  // report. Only the text is judged here; the file is not opened.
  if (value.empty() || value == kStandardInputPath) {
    *error = "option " + std::string(name) + " needs a FILE to write " + std::string(what) +
             " into; standard output holds the report";
    return false;
  }
  *path = std::string(value);
  return true;
}

/// Takes the RANGE of --warning or --critical into `*range`.
bool take_range(std::string_view name, std::string_view value, std::optional<CheckRange>* range,
                std::string* error) {
  // Read into a local first, so that a refused RANGE leaves `*range` as it was. There is no test
  // for a repeat: with "-w 30 -w 60" the later range, 60, stands.
  CheckRange read;
  std::string why;
  if (!read_range(value, &read, &why)) {
    *error = range_refusal("option " + std::string(name), value, why);
    return false;
  }
  *range = read;
  return true;
}

// The one place where an option is defined: find_option, option_list and the help all walk this
// table, in this order. An entry is the spellings, the value's name, the help and the function
// that stores the value. Those functions capture nothing, which lets them convert to the plain
// pointer in OptionSpec. They are not told which option called them, so a name repeated in a call
// or a message must match its entry. Switches have an empty value name, ignore `value` and return
// true.
constexpr OptionSpec kOptions[] = {
    {"--log", "", "FILE",
     "read FILE instead of a day's log (then no DAY is given);\n"
     "- reads standard input; given again, each FILE is read\nin turn",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // An empty path is refused here, so the entries of `log_paths` hold at least one byte;
       // check_live_options tells --log given from not given by whether that list is empty.
       if (value.empty()) {
         *error = "option --log needs a FILE: a path, or - for standard input";
         return false;
       }
       // Appended, not replaced: the files are kept in the order given. "-" is stored as it stands
       // and recognised later by comparison with kStandardInputPath.
       values->log_paths.emplace_back(value);
       return true;
     }},
    {"--from", "", "DAY",
     "read every day from DAY (yymmdd) to the DAY of --to,\nboth included, instead of naming "
     "them",
     [](std::string_view value, OptionValues* values, std::string* error) {
       return take_range_end("--from", value, &values->from_day, error);
     }},
    {"--to", "", "DAY", "the last day of --from",
     [](std::string_view value, OptionValues* values, std::string* error) {
       return take_range_end("--to", value, &values->to_day, error);
     }},
    {"--days-limit", "", "N", "let --from/--to span up to N days (366 unless given)",
     [](std::string_view value, OptionValues* values, std::string* error) {
       uint32_t days = 0;
       // Five digits are enough for the highest limit, 36525, and keep the sum at 99999 or less,
       // far from overflow. An empty value is refused here because the loop would not run for it.
       bool valid = !value.empty() && value.size() <= 5;
       for (char c : value) {
         // Once false, `valid` stays false. The sum goes on with odd characters or a long value,
         // but it is unsigned, so it wraps without harm and is then thrown away. "366" goes 3, 36,
         // 366.
         valid = valid && is_digit(static_cast<unsigned char>(c));
         days = days * 10 + static_cast<uint32_t>(c - '0');
       }
       // Zero is refused by its value, so "000" fails as "0" does, while "00366" is 5 bytes long
       // and is taken as 366.
       if (!valid || days == 0 || days > kMaxDaysLimit) {
         *error = "option --days-limit '" + std::string(value) +
                  "' is refused: a whole number of days, 1 to " + std::to_string(kMaxDaysLimit);
         return false;
       }
       // Replaces kDefaultDaysLimit, which stands when the option is not given.
       values->days_limit = days;
       return true;
     }},
    {"--gap", "", "",
     "write in front of each reported line the silence before it and\n"
     "a tab: +35.201s, from a minute on +5m02.310s, from an hour on\n"
     "+2h05m02.310s",
     [](std::string_view, OptionValues* values, std::string*) {
       // Only notes the wish. Whether it fits the rest of the command line is decided in
       // check_live_options and check_report_options, since an option that rules it out may come
       // later.
       values->line->show_gap = true;
       return true;
     }},
    {"--summary", "", "",
     "write instead of the silences one row a day: the lines, the\n"
     "silences, their total and the longest, the first and last\n"
     "stamps, the share of the day silent; and a row of the total",
     [](std::string_view, OptionValues* values, std::string*) {
       values->line->summary = true;
       return true;
     }},
    {"--by", "", "hour",
     "with --summary, a row for each hour of a day with lines or\n"
     "planned time too, before the day's, with the figures of what\n"
     "the silences cost (as with --planned)",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // Compared as a whole and by case: "Hour" or "hours" is refused. The value is asked for
       // although there is one choice, and only a flag is kept.
       if (value != "hour") {
         *error = "option --by " + quoted(value) + " is refused: --by hour is the one grouping";
         return false;
       }
       values->line->by_hour = true;
       return true;
     }},
    {"--shifts", "", "LIST",
     "with --summary, a row for each shift too, the shifts starting\n"
     "at the times of LIST (06:00,14:00,22:00); a shift that runs\n"
     "past midnight is the day's it started",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // The starts go straight into the command line, and it is the filled list, not a flag, that
       // check_report_options takes as the sign that --shifts was given.
       if (!read_shift_starts(value, &values->line->shift_starts)) {
         *error = "option --shifts " + quoted(value) +
                  " is refused: the shifts' starts as HH:MM,HH:MM,..., from 00:00 to 23:59, "
                  "in order, each once";
         return false;
       }
       return true;
     }},
    {"--format", "", "FORM",
     "text (the report), csv (RFC 4180, UTF-8, a header row) or\n"
     "jsonl (JSON Lines): one record per silence with day, date,\n"
     "start, end, gap_ms, line_number and line",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // The names are matched exactly, so "CSV" is refused. A refused name leaves the format as
       // it was, and of several accepted ones the last stands. A new format needs a branch here
       // and its name in kFormats.
       if (value == "text") {
         values->line->format = OutputFormat::kText;
       } else if (value == "csv") {
         values->line->format = OutputFormat::kCsv;
       } else if (value == "jsonl") {
         values->line->format = OutputFormat::kJsonLines;
       } else {
         *error =
             "option --format '" + std::string(value) + "' is refused: " + std::string(kFormats);
         return false;
       }
       return true;
     }},
    {"--csv-separator", "", "C",
     "part the fields of --format csv by C: , ; | or a tab\n(',' unless given)",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // The length is tested first, which keeps value[0] from being read in an empty value. The
       // separator is one byte: a tab must arrive as the tab character itself, as a backslash and
       // a t are two bytes and refused.
       if (value.size() != 1 || kCsvSeparators.find(value[0]) == std::string_view::npos) {
         *error = "option --csv-separator '" + std::string(value) +
                  "' is refused: one of , ; | or a tab";
         return false;
       }
       values->line->csv_separator = value[0];
       // Tells check_report_options that the separator was asked for, even when it is the default
       // comma.
       values->csv_separator_given = true;
       return true;
     }},
    {"--per-unit", "", "",
     "measure each unit of the equipment (the first word after the\n"
     "time) from its own line before: report a line when its unit\n"
     "was silent for more than THRESHOLD, while the others went on;\n"
     "the units silent to the end of the log are named on standard\n"
     "error",
     [](std::string_view, OptionValues* values, std::string*) {
       // Goes with --summary as long as the summary is not grouped, but not with --check; the two
       // combination checks hold those rules.
       values->line->per_unit = true;
       return true;
     }},
    {"--html", "", "FILE",
     "also write the log's timeline into FILE: one HTML page, which\n"
     "any browser opens without a network, with the lines per minute\n"
     "and each silence drawn over the day, and the longest 1,000\n"
     "silences listed; with several days, one row a day",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // "page" fills "one page is written" in the message for a repeat, and "the page" names what
       // FILE would hold in the message for an empty path.
       return take_output_file("--html", "page", "the page", value, &values->line->html_path,
                               error);
     }},
    {"--planned", "", "FILE",
     "read planned quiet periods from FILE (breaks, shift changes,\n"
     "weekends, maintenance), one a line: 'daily 12:00-12:45 lunch',\n"
     "'sat,sun all day', '2026-12-24 18:00-24:00 Christmas Eve'; a\n"
     "silence is reported only when its part outside them is longer\n"
     "than THRESHOLD, and --gap and the records tell that part",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // This is a file to read, so take_output_file, whose messages speak of writing, does not
       // fit; the repeat and the path are tested here in the same order.
       if (values->line->planned_path) {
         *error = "option --planned is given twice; one schedule is read";
         return false;
       }
       // The schedule has to be a named file: "-" is refused just as an empty value is.
       if (value.empty() || value == kStandardInputPath) {
         *error = "option --planned needs a FILE of planned quiet periods";
         return false;
       }
       values->line->planned_path = std::string(value);
       return true;
     }},
    {"--metrics", "", "FILE",
     "also write the figures into FILE for Prometheus (a textfile\n"
     "collector's *.prom): the lines, the silences, their total and\n"
     "the longest, the last stamp; with --watch rewritten as the log\n"
     "goes on, with the silence going on",
     [](std::string_view value, OptionValues* values, std::string* error) {
       return take_output_file("--metrics", "file", "the metrics", value,
                               &values->line->metrics_path, error);
     }},
    {"--watch", "", "",
     "follow the log as the equipment writes it: each reported line\n"
     "at once, and on standard error a notice once a silence lasts\n"
     "longer than THRESHOLD; without DAY, today's log and the next\n"
     "days'; Ctrl-C ends it",
     [](std::string_view, OptionValues* values, std::string*) {
       // With this set, check_live_options refuses a second log, a range of days, --html,
       // --summary and any format but text.
       values->line->watch = true;
       return true;
     }},
    {"--on-silence", "", "CMD",
     "with --watch, run CMD once per silence, when it is told\n"
     "of; it gets GAP_REPORT_LOG, GAP_REPORT_DAY,\n"
     "GAP_REPORT_SINCE and GAP_REPORT_SILENT_MS in its\n"
     "environment",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // An empty command is refused, so a stored `on_silence` has something in it. The text is
       // kept as given and not run or examined here.
       if (value.empty()) {
         *error = "option --on-silence needs a CMD to run";
         return false;
       }
       values->line->on_silence = std::string(value);
       return true;
     }},
    {"--on-silence-timeout", "", "SECONDS",
     "end the command of --on-silence, and all it started, once it\n"
     "has run SECONDS (60 unless given)",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // Has no value until read_threshold succeeds; the return on failure keeps it from being
       // used before that.
       float seconds;
       if (!read_threshold(value, &seconds)) {
         *error = threshold_refusal("option --on-silence-timeout", value);
         return false;
       }
       values->line->on_silence_timeout_seconds = seconds;
       return true;
     }},
    {"--check", "", "",
     "answer as a monitoring check: one line SILENCE OK, WARNING,\n"
     "CRITICAL or UNKNOWN with performance data, and exit status\n"
     "0, 1, 2 or 3",
     [](std::string_view, OptionValues* values, std::string*) {
       // Set by itself it does not settle what is alerted on: the ranges come from --warning and
       // --critical, or from THRESHOLD when --warning is left out.
       values->line->check = true;
       return true;
     }},
    {"--warning", "-w", "RANGE",
     "with --check, WARNING when the longest silence, the one\n"
     "still going on included, is in RANGE's alert: 30 above 30 s,\n"
     "30: below 30, ~:30 above 30, 10:30 outside 10 to 30, @10:30\n"
     "inside; THRESHOLD is then left out (it means -w THRESHOLD)",
     [](std::string_view value, OptionValues* values, std::string* error) {
       // The long name is passed whichever spelling was typed, so a refused "-w" is told as
       // "option --warning".
       return take_range("--warning", value, &values->line->warning, error);
     }},
    {"--critical", "-c", "RANGE",
     "with --check, CRITICAL when the longest silence is in\n"
     "RANGE's alert: with a number, a silence above it",
     [](std::string_view value, OptionValues* values, std::string* error) {
       return take_range("--critical", value, &values->line->critical, error);
     }},
    {"--timeout", "-t", "SECONDS",
     "with --check, answer UNKNOWN once SECONDS have passed\n"
     "without an answer (a huge log, a pipe that goes on)",
     [](std::string_view value, OptionValues* values, std::string* error) {
       float seconds;
       // The order matters: `seconds` is compared only after read_threshold has filled it. Zero is
       // refused on top of what that function refuses, so "0" and "0.0" both fail here, though
       // --on-silence-timeout has no such test.
       if (!read_threshold(value, &seconds) || seconds == 0) {
         *error = "option --timeout " + quoted(value) +
                  " is refused: a number of seconds above 0: 10, 2.5";
         return false;
       }
       values->line->timeout_seconds = seconds;
       return true;
     }},
    {"--until-now", "", "",
     "with --check, the time from the last line until now counts as\n"
     "a silence still going on (it does for today's log anyway)",
     [](std::string_view, OptionValues* values, std::string*) {
       // Makes the time since the last line count for a log that is not today's;
       // check_live_options refuses it without --check.
       values->line->until_now = true;
       return true;
     }},
    {"--help", "-h", "", "write this help and end",
     [](std::string_view, OptionValues* values, std::string*) {
       // --help and --version write the same field, so when both are applied the later one stands.
       values->line->action = CommandLine::Action::kHelp;
       return true;
     }},
    {"--version", "-V", "", "write the version and the byte kernel the scan\nuses, and end",
     [](std::string_view, OptionValues* values, std::string*) {
       values->line->action = CommandLine::Action::kVersion;
       return true;
     }},
};

}  // namespace

// Dividing the array's size by that of one entry gives the count, so it follows the table when
// entries are added. The table lives as long as the program, which keeps the returned pointer
// valid.
OptionSpecs all_options() {
  return {kOptions, sizeof(kOptions) / sizeof(kOptions[0])};
}

// Compares whole spellings, so "--log=FILE" or a shortened "--vers" finds nothing. The caller gets
// a pointer into the table and must not free it.
const OptionSpec* find_option(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    // Without the test for an empty alias, an empty `name` would equal the alias of --log, the
    // first entry, and be taken for that option.
    if (name == option.name || (!option.alias.empty() && name == option.alias)) return &option;
  }
  return nullptr;
}

// Leaves the short spellings out and writes a comma before each entry but the first: "--log FILE,
// --from DAY, --to DAY" and so on, with switches such as --gap standing alone.
std::string option_list() {
  std::string list;
  for (const OptionSpec& option : kOptions) {
    if (!list.empty()) list += ", ";
    list += option.name;
    if (!option.value_name.empty()) list += " " + std::string(option.value_name);
  }
  return list;
}
