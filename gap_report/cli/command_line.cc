// Copyright 2026 The gap_report authors.

#include "cli/command_line.h"

#include <algorithm>
#include <cstdio>

#include "cli/console.h"
#include "cli/dialogue.h"
#include "cli/version.h"
#include "days/calendar.h"
#include "outputs/record_writer.h"
#include "scan/byte_class.h"

namespace {

constexpr std::string_view kProgram = "gap_report";

/// What the options say, before the arguments are taken.
struct Request {
  CommandLine* line = nullptr;
  std::vector<std::string> log_paths;  ///< --log, each time it is given
  std::optional<std::string> from_day;
  std::optional<std::string> to_day;
  uint32_t days_limit = kDefaultDaysLimit;
  bool csv_separator_given = false;
};

/// One option: its spellings, the value that follows it and its help.
struct OptionSpec {
  std::string_view name;
  std::string_view alias;       ///< Another spelling, or empty.
  std::string_view value_name;  ///< What follows the option; empty for a switch.
  std::string_view help;        ///< Lines of help, '\n' between them.
  /// Takes the option into `request`; false with `*error` set when its value is refused.
  bool (*apply)(std::string_view value, Request* request, std::string* error);
};

constexpr std::string_view kDateAllowed = "a date yymmdd that exists, in 2000 to 2099";
constexpr std::string_view kFormats = "text, csv or jsonl";
/// Beyond the calendar's 100 years no limit tells anything more.
constexpr uint32_t kMaxDaysLimit = 36525;

/// Takes --from or --to into `*day`.
bool take_range_end(std::string_view name, std::string_view value, std::optional<std::string>* day,
                    std::string* error) {
  if (*day) {
    *error = "option " + std::string(name) + " is given twice; one range is read";
    return false;
  }
  if (!parse_day_code(value)) {
    *error = "option " + std::string(name) + " '" + std::string(value) +
             "' is refused: " + std::string(kDateAllowed);
    return false;
  }
  *day = std::string(value);
  return true;
}

constexpr std::string_view kThresholdAllowed =
    "a decimal number of seconds, 0 or more: 30, 2.5, 1e-3";
bool read_threshold(std::string_view text, float* seconds);
std::string quoted(std::string_view text);

constexpr OptionSpec kOptions[] = {
    {"--log", "", "FILE",
     "read FILE instead of a day's log (then no DAY is given);\n"
     "- reads standard input; given again, each FILE is read\nin turn",
     [](std::string_view value, Request* request, std::string* error) {
       if (value.empty()) {
         *error = "option --log needs a FILE: a path, or - for standard input";
         return false;
       }
       request->log_paths.emplace_back(value);
       return true;
     }},
    {"--from", "", "DAY",
     "read every day from DAY (yymmdd) to the DAY of --to,\nboth included, instead of naming "
     "them",
     [](std::string_view value, Request* request, std::string* error) {
       return take_range_end("--from", value, &request->from_day, error);
     }},
    {"--to", "", "DAY", "the last day of --from",
     [](std::string_view value, Request* request, std::string* error) {
       return take_range_end("--to", value, &request->to_day, error);
     }},
    {"--days-limit", "", "N", "let --from/--to span up to N days (366 unless given)",
     [](std::string_view value, Request* request, std::string* error) {
       uint32_t days = 0;
       bool valid = !value.empty() && value.size() <= 5;
       for (char c : value) {
         valid = valid && is_digit(static_cast<unsigned char>(c));
         days = days * 10 + static_cast<uint32_t>(c - '0');
       }
       if (!valid || days == 0 || days > kMaxDaysLimit) {
         *error = "option --days-limit '" + std::string(value) +
                  "' is refused: a whole number of days, 1 to " + std::to_string(kMaxDaysLimit);
         return false;
       }
       request->days_limit = days;
       return true;
     }},
    {"--gap", "", "",
     "write in front of each reported line the silence before it and\n"
     "a tab: +35.201s, from a minute on +5m02.310s, from an hour on\n"
     "+2h05m02.310s",
     [](std::string_view, Request* request, std::string*) {
       request->line->show_gap = true;
       return true;
     }},
    {"--summary", "", "",
     "write instead of the silences one row a day: the lines, the\n"
     "silences, their total and the longest, the first and last\n"
     "stamps, the share of the day silent; and a row of the total",
     [](std::string_view, Request* request, std::string*) {
       request->line->summary = true;
       return true;
     }},
    {"--format", "", "FORM",
     "text (the report), csv (RFC 4180, UTF-8, a header row) or\n"
     "jsonl (JSON Lines): one record per silence with day, date,\n"
     "start, end, gap_ms, line_number and line",
     [](std::string_view value, Request* request, std::string* error) {
       if (value == "text") {
         request->line->format = OutputFormat::kText;
       } else if (value == "csv") {
         request->line->format = OutputFormat::kCsv;
       } else if (value == "jsonl") {
         request->line->format = OutputFormat::kJsonLines;
       } else {
         *error =
             "option --format '" + std::string(value) + "' is refused: " + std::string(kFormats);
         return false;
       }
       return true;
     }},
    {"--csv-separator", "", "C",
     "part the fields of --format csv by C: , ; | or a tab\n(',' unless given)",
     [](std::string_view value, Request* request, std::string* error) {
       if (value.size() != 1 || kCsvSeparators.find(value[0]) == std::string_view::npos) {
         *error = "option --csv-separator '" + std::string(value) +
                  "' is refused: one of , ; | or a tab";
         return false;
       }
       request->line->csv_separator = value[0];
       request->csv_separator_given = true;
       return true;
     }},
    {"--per-unit", "", "",
     "measure each unit of the equipment (the first word after the\n"
     "time) from its own line before: report a line when its unit\n"
     "was silent for more than THRESHOLD, while the others went on;\n"
     "the units silent to the end of the log are named on standard\n"
     "error",
     [](std::string_view, Request* request, std::string*) {
       request->line->per_unit = true;
       return true;
     }},
    {"--html", "", "FILE",
     "also write the log's timeline into FILE: one HTML page, which\n"
     "any browser opens without a network, with the lines per minute\n"
     "and each silence drawn over the day, and the longest 1,000\n"
     "silences listed; with several days, one row a day",
     [](std::string_view value, Request* request, std::string* error) {
       CommandLine* line = request->line;
       if (line->html_path) {
         *error = "option --html is given twice; one page is written";
         return false;
       }
       if (value.empty() || value == kStandardInputPath) {
         *error =
             "option --html needs a FILE to write the page into; standard output holds "
             "the report";
         return false;
       }
       line->html_path = std::string(value);
       return true;
     }},
    {"--metrics", "", "FILE",
     "also write the figures into FILE for Prometheus (a textfile\n"
     "collector's *.prom): the lines, the silences, their total and\n"
     "the longest, the last stamp; with --watch rewritten as the log\n"
     "goes on, with the silence going on",
     [](std::string_view value, Request* request, std::string* error) {
       CommandLine* line = request->line;
       if (line->metrics_path || value.empty() || value == kStandardInputPath) {
         *error = line->metrics_path ? "option --metrics is given twice; one file is written"
                                     : "option --metrics needs a FILE to write the metrics "
                                       "into; standard output holds the report";
         return false;
       }
       line->metrics_path = std::string(value);
       return true;
     }},
    {"--watch", "", "",
     "follow the log as the equipment writes it: each reported line\n"
     "at once, and on standard error a notice once a silence lasts\n"
     "longer than THRESHOLD; without DAY, today's log and the next\n"
     "days'; Ctrl-C ends it",
     [](std::string_view, Request* request, std::string*) {
       request->line->watch = true;
       return true;
     }},
    {"--on-silence", "", "CMD",
     "with --watch, run CMD once per silence, when it is told\n"
     "of; it gets GAP_REPORT_LOG, GAP_REPORT_DAY,\n"
     "GAP_REPORT_SINCE and GAP_REPORT_SILENT_MS in its\n"
     "environment",
     [](std::string_view value, Request* request, std::string* error) {
       if (value.empty()) {
         *error = "option --on-silence needs a CMD to run";
         return false;
       }
       request->line->on_silence = std::string(value);
       return true;
     }},
    {"--check", "", "",
     "answer as a monitoring check: one line SILENCE OK, WARNING,\n"
     "CRITICAL or UNKNOWN with performance data, and exit status\n"
     "0, 1, 2 or 3",
     [](std::string_view, Request* request, std::string*) {
       request->line->check = true;
       return true;
     }},
    {"--critical", "", "SECONDS", "with --check, a silence above SECONDS is CRITICAL",
     [](std::string_view value, Request* request, std::string* error) {
       float seconds;
       if (!read_threshold(value, &seconds)) {
         *error = "option --critical " + quoted(value) +
                  " is refused: " + std::string(kThresholdAllowed);
         return false;
       }
       request->line->critical_seconds = seconds;
       return true;
     }},
    {"--until-now", "", "",
     "with --check, the time from the last line until now counts as\n"
     "a silence still going on (it does for today's log anyway)",
     [](std::string_view, Request* request, std::string*) {
       request->line->until_now = true;
       return true;
     }},
    {"--help", "-h", "", "write this help and end",
     [](std::string_view, Request* request, std::string*) {
       request->line->action = CommandLine::Action::kHelp;
       return true;
     }},
    {"--version", "", "", "write the version and the byte kernel the scan\nuses, and end",
     [](std::string_view, Request* request, std::string*) {
       request->line->action = CommandLine::Action::kVersion;
       return true;
     }},
};

constexpr std::string_view kDayAllowed = "1 to 6 bytes, none of them a blank, '/', '\\' or ':'";

/// The answers of a dialogue read from one argument, so that a threshold is
/// read exactly as the dialogue reads it.
class ArgumentConsole : public Console {
 public:
  explicit ArgumentConsole(std::string_view text) : text_(text) {}
  void write(std::string_view) override {}
  void flush() override {}

 protected:
  int read_byte() override {
    if (next_ == text_.size()) return EOF;
    return static_cast<unsigned char>(text_[next_++]);
  }

 private:
  std::string_view text_;
  size_t next_ = 0;
};

/// The whole of `text` is a threshold that the dialogue would accept.
bool read_threshold(std::string_view text, float* seconds) {
  ArgumentConsole console(text);
  float value;
  if (!read_threshold_number(&console, &value) || console.get() != EOF) return false;
  if (value < 0) return false;
  *seconds = value;
  return true;
}

/// An argument that starts with '-' is an option, but for "-" alone and
/// negative numbers, which are refused as thresholds instead.
bool is_option(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  return !(arg[1] == '.' || is_digit(static_cast<unsigned char>(arg[1])));
}

const OptionSpec* find_option(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.name || (!option.alias.empty() && name == option.alias)) return &option;
  }
  return nullptr;
}

std::string option_list() {
  std::string list;
  for (const OptionSpec& option : kOptions) {
    if (!list.empty()) list += ", ";
    list += option.name;
    if (!option.value_name.empty()) list += " " + std::string(option.value_name);
  }
  return list;
}

/// An argument as a message echoes it: quoted, and cut after about
/// kEchoedBytes bytes (never inside a UTF-8 character), with "…" for the rest.
std::string quoted(std::string_view text) {
  constexpr size_t kEchoedBytes = 60;
  if (text.size() <= kEchoedBytes) return "'" + std::string(text) + "'";
  size_t cut = kEchoedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(text.substr(0, cut)) + "\xE2\x80\xA6'";
}

/// Takes the option `args[*i]` ("--name", "--name=VALUE" or "--name VALUE",
/// moving `*i` past the value) into `request`.
bool take_option(const std::vector<std::string>& args, size_t* i, Request* request,
                 std::string* error) {
  const std::string_view arg = args[*i];
  // "--log=FILE" is "--log FILE".
  const size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const OptionSpec* option = find_option(name);
  if (option == nullptr) {
    *error = "unknown option " + quoted(name) + "; the options are " + option_list();
    return false;
  }
  std::string_view value;
  if (option->value_name.empty()) {
    if (equals != std::string_view::npos) {
      *error = "option " + std::string(option->name) + " takes no value";
      return false;
    }
  } else if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (*i + 1 < args.size()) {
    value = args[++*i];
  } else {
    *error = "option " + std::string(option->name) + " needs a " + std::string(option->value_name);
    return false;
  }
  return option->apply(value, request, error);
}

/// The logs of --from/--to: every day of the range, in the calendar's order.
bool take_range(const Request& request, std::string* error) {
  if (!request.from_day || !request.to_day) {
    *error = request.from_day ? "option --from needs --to: the range is --from DAY --to DAY"
                              : "option --to needs --from: the range is --from DAY --to DAY";
    return false;
  }
  const CalendarDay from = *parse_day_code(*request.from_day);
  const CalendarDay to = *parse_day_code(*request.to_day);
  if (day_number(to) < day_number(from)) {
    *error = "option --from " + quoted(*request.from_day) + " comes after --to " +
             quoted(*request.to_day) + "; the range goes forward";
    return false;
  }
  const int64_t days = int64_t{day_number(to)} - day_number(from) + 1;
  if (days > request.days_limit) {
    *error = "the range " + *request.from_day + " to " + *request.to_day + " holds " +
             std::to_string(days) + " days; at most " + std::to_string(request.days_limit) +
             " are read unless --days-limit raises it";
    return false;
  }
  std::optional<CalendarDay> day = from;
  for (; day && day_number(*day) <= day_number(to); day = next_day(*day))
    request.line->logs.push_back(DayLog::of_day(day_code_of(*day)));
  return true;
}

/// Whether the arguments are DAY... THRESHOLD, not THRESHOLD alone after
/// --log or --from/--to.
bool names_days(const Request& request) {
  return request.log_paths.empty() && !request.from_day && !request.to_day;
}

/// Refuses too few or too many arguments for the form the options chose.
bool check_argument_count(const std::vector<std::string_view>& positional, const Request& request,
                          std::string* error) {
  const bool with_days = names_days(request);
  const std::string form = !request.log_paths.empty() ? "--log FILE THRESHOLD"
                           : with_days                ? "DAY THRESHOLD"
                                                      : "--from DAY --to DAY THRESHOLD";
  if (positional.size() < (with_days ? 2 : 1)) {
    *error = std::string(positional.empty() && with_days ? "missing DAY and THRESHOLD"
                                                         : "missing THRESHOLD") +
             ": the arguments are " + form;
    return false;
  }
  if (!with_days && positional.size() > 1) {
    *error = "unexpected argument " + quoted(positional[1]) + ": the arguments are " + form;
    return false;
  }
  if (!request.log_paths.empty() && (request.from_day || request.to_day)) {
    *error = "options --from and --to name days, --log files: one of them names the logs";
    return false;
  }
  return true;
}

/// The arguments that are not options: DAY... THRESHOLD, or THRESHOLD alone
/// where --log or --from/--to names the logs.
bool take_arguments(const std::vector<std::string_view>& positional, const Request& request,
                    std::string* error) {
  if (!check_argument_count(positional, request, error)) return false;
  CommandLine* line = request.line;
  for (size_t i = 0; i + 1 < positional.size(); ++i) {
    if (!is_acceptable_day_code(positional[i])) {
      *error = "DAY " + quoted(positional[i]) + " is refused: " + std::string(kDayAllowed);
      return false;
    }
    line->logs.push_back(DayLog::of_day(std::string(positional[i])));
  }
  const std::string_view threshold = positional.back();
  if (!read_threshold(threshold, &line->threshold_seconds)) {
    *error = "THRESHOLD " + quoted(threshold) + " is refused: " + std::string(kThresholdAllowed);
    return false;
  }
  if (!names_days(request) && request.log_paths.empty()) return take_range(request, error);
  for (const std::string& path : request.log_paths)
    line->logs.push_back(DayLog::of_file(path));
  return true;
}

/// The options of --watch and --check go with their own mode, and one log.
bool check_live_options(const Request& request, const std::vector<std::string_view>& positional,
                        std::string* error) {
  const CommandLine& line = *request.line;
  const char* refused = nullptr;
  const bool several = request.log_paths.size() > 1 || request.from_day || request.to_day ||
                       (request.log_paths.empty() && positional.size() > 2);
  if (line.watch && line.check) {
    refused = "options --watch and --check are given together; a run does one";
  } else if (line.on_silence && !line.watch) {
    refused = "option --on-silence goes with --watch";
  } else if ((line.critical_seconds || line.until_now) && !line.check) {
    refused = line.until_now ? "option --until-now goes with --check"
                             : "option --critical goes with --check";
  } else if (!line.watch && !line.check) {
    return true;
  } else if (several) {
    refused = line.watch ? "option --watch follows one log: a DAY or a --log FILE"
                         : "option --check checks one log: a DAY or a --log FILE";
  } else if (line.watch && !request.log_paths.empty() &&
             request.log_paths[0] == kStandardInputPath) {
    refused = "option --watch follows a file; a pipe on --log - is reported as it comes anyway";
  } else if (line.html_path || line.summary || line.format != OutputFormat::kText) {
    refused = "options --html, --summary and --format go with neither --watch nor --check";
  } else if (line.check && line.metrics_path) {
    refused = "option --metrics goes not with --check, which answers for the log itself";
  } else if (line.check && line.show_gap) {
    refused = "option --gap goes not with --check, which writes one line";
  } else if (line.check && line.per_unit) {
    refused = "option --per-unit goes not with --check, which answers for the whole log";
  }
  if (refused == nullptr) return true;
  *error = refused;
  return false;
}

/// Refuses the options that do not go together.
bool check_combinations(const Request& request, std::string* error) {
  const CommandLine& line = *request.line;
  if (std::count(request.log_paths.begin(), request.log_paths.end(), kStandardInputPath) > 1) {
    *error = "option --log - is given twice; standard input is read once";
    return false;
  }
  if (line.show_gap && line.summary) {
    *error = "options --gap and --summary do not go together: the summary writes no line";
    return false;
  }
  if (line.show_gap && line.format != OutputFormat::kText) {
    *error = "option --gap is for --format text; csv and jsonl hold the silence as gap_ms";
    return false;
  }
  if (request.csv_separator_given && line.format != OutputFormat::kCsv) {
    *error = "option --csv-separator is for --format csv";
    return false;
  }
  return true;
}

}  // namespace

bool asks_for_check(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--check") return true;
  }
  return false;
}

bool parse_command_line(const std::vector<std::string>& args, bool slash_help, CommandLine* line,
                        std::string* error) {
  *line = CommandLine();
  Request request;
  request.line = line;
  std::vector<std::string_view> positional;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || !is_option(arg)) {
      if (slash_help && !options_ended && arg == "/?") {
        line->action = CommandLine::Action::kHelp;
        return true;
      }
      positional.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else {
      if (!take_option(args, &i, &request, error)) return false;
      if (line->action != CommandLine::Action::kReport) return true;
    }
  }
  if (!check_live_options(request, positional, error)) return false;
  // A watch without DAY follows today's log, and the days after it.
  if (line->watch && request.log_paths.empty() && positional.size() == 1) {
    if (read_threshold(positional[0], &line->threshold_seconds)) return true;
    *error =
        "THRESHOLD " + quoted(positional[0]) + " is refused: " + std::string(kThresholdAllowed);
    return false;
  }
  if (!check_combinations(request, error) || !take_arguments(positional, request, error))
    return false;
  line->names_logs = line->several_logs() || line->summary || line->format != OutputFormat::kText ||
                     request.from_day.has_value();
  return true;
}

std::string help_text(bool slash_help) {
  // Each row: its name in the first column, its lines of help in the second.
  std::string text;
  const auto row = [&text](std::string name, std::string_view help) {
    constexpr size_t kHelpColumn = 18;
    for (bool first = true; !help.empty(); first = false) {
      const size_t end = help.find('\n');
      std::string line = first ? "  " + name : "";
      line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
      text += line + std::string(help.substr(0, end)) + "\n";
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  };
  text =
      "usage: gap_report [OPTIONS] DAY THRESHOLD\n"
      "       gap_report [OPTIONS] --log FILE THRESHOLD\n"
      "       gap_report [OPTIONS] DAY DAY... THRESHOLD\n"
      "       gap_report [OPTIONS] --from DAY --to DAY THRESHOLD\n"
      "       gap_report [OPTIONS] --log FILE --log FILE... THRESHOLD\n"
      "       gap_report --watch [OPTIONS] [DAY | --log FILE] THRESHOLD\n"
      "       gap_report --check [OPTIONS] DAY|--log FILE THRESHOLD\n"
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
  row("DAY", "yymmdd: " + std::string(kDayAllowed));
  row("THRESHOLD", kThresholdAllowed);
  text += "\noptions:\n";
  for (const OptionSpec& option : kOptions) {
    std::string name;
    if (!option.alias.empty()) name += std::string(option.alias) + ", ";
    name += option.name;
    if (!option.value_name.empty()) name += " " + std::string(option.value_name);
    if (option.name == "--help" && slash_help) name += ", /?";
    row(name, option.help);
  }
  text +=
      "\n"
      "exit status:\n"
      "  0  the whole log was read, whether or not a line was reported\n"
      "  1  a log could not be opened or read (the other days are still reported), or\n"
      "     the report, the page or the metrics could not be written\n"
      "  2  the command line was refused\n"
      "  --watch: 130 when Ctrl-C (SIGINT) ended it, 143 for SIGTERM, 1 as above\n"
      "  --check: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (no log, a read error,\n"
      "     a refused command line)\n"
      "\n"
      "environment:\n";
  row("GAP_REPORT_KERNEL",
      "scan with this byte kernel (avx2, sse41, sse2 or\nswar) instead of the fastest the "
      "processor has");
  return text;
}

std::string version_text(std::string_view kernel_name) {
  return std::string(kProgram) + " " + kGapReportVersion + "\nkernel: " + std::string(kernel_name) +
         "\n";
}

std::string usage_error_text(std::string_view error) {
  return std::string(kProgram) + ": " + std::string(error) + " (see gap_report --help)\n";
}
