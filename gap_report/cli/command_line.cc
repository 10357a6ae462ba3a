// Copyright 2026 The gap_report authors.

#include "cli/command_line.h"

#include "cli/argument_values.h"
#include "cli/dialogue.h"
#include "cli/option_combinations.h"
#include "cli/option_table.h"
#include "days/calendar.h"
#include "scan/byte_class.h"

namespace {

/// An argument that starts with '-' is an option, but for "-" alone and
/// negative numbers, which are refused as thresholds instead.
bool is_option(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  return !(arg[1] == '.' || is_digit(static_cast<unsigned char>(arg[1])));
}

/// Takes the option `args[*i]` ("--name", "--name=VALUE" or "--name VALUE",
/// moving `*i` past the value) into `values`.
bool take_option(const std::vector<std::string>& args, size_t* i, OptionValues* values,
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
  return option->apply(value, values, error);
}

/// The logs of --from/--to: every day of the range, in the calendar's order.
bool take_range(const OptionValues& values, std::string* error) {
  if (!values.from_day || !values.to_day) {
    *error = values.from_day ? "option --from needs --to: the range is --from DAY --to DAY"
                             : "option --to needs --from: the range is --from DAY --to DAY";
    return false;
  }
  const CalendarDay from = *parse_day_code(*values.from_day);
  const CalendarDay to = *parse_day_code(*values.to_day);
  if (day_number(to) < day_number(from)) {
    *error = "option --from " + quoted(*values.from_day) + " comes after --to " +
             quoted(*values.to_day) + "; the range goes forward";
    return false;
  }
  const int64_t days = int64_t{day_number(to)} - day_number(from) + 1;
  if (days > values.days_limit) {
    *error = "the range " + *values.from_day + " to " + *values.to_day + " holds " +
             std::to_string(days) + " days; at most " + std::to_string(values.days_limit) +
             " are read unless --days-limit raises it";
    return false;
  }
  std::optional<CalendarDay> day = from;
  for (; day && day_number(*day) <= day_number(to); day = next_day(*day))
    values.line->logs.push_back(DayLog::of_day(day_code_of(*day)));
  return true;
}

/// Whether the arguments are DAY... THRESHOLD, not THRESHOLD alone after
/// --log or --from/--to.
bool names_days(const OptionValues& values) {
  return values.log_paths.empty() && !values.from_day && !values.to_day;
}

/// Refuses too few or too many arguments for the form the options chose.
bool check_argument_count(const std::vector<std::string_view>& positional,
                          const OptionValues& values, std::string* error) {
  const bool with_days = names_days(values);
  const bool with_files = !values.log_paths.empty();
  const std::string form = with_files  ? "--log FILE THRESHOLD"
                           : with_days ? "DAY THRESHOLD"
                                       : "--from DAY --to DAY THRESHOLD";
  if (positional.size() < (with_days ? 2 : 1)) {
    *error = std::string(positional.empty() && with_days ? "missing DAY and THRESHOLD"
                                                         : "missing THRESHOLD") +
             ": the arguments are " + form;
    return false;
  }
  if (!with_days && positional.size() > 1) {
    // After a threshold, an argument before it stands where a DAY would;
    // else the last one is the argument too many.
    float seconds;
    if (!read_threshold(positional.back(), &seconds)) {
      *error = "unexpected argument " + quoted(positional.back()) + ": the arguments are " + form;
    } else {
      *error =
          "unexpected argument " + quoted(positional[0]) + ": a DAY cannot be used with " +
          (with_files ? "--log, which names the log" : "--from and --to, which name the days") +
          "; the arguments are " + form;
    }
    return false;
  }
  if (with_files && (values.from_day || values.to_day)) {
    *error = "options --from and --to name days, --log files: one of them names the logs";
    return false;
  }
  return true;
}

/// The arguments that are not options: DAY... THRESHOLD, or THRESHOLD alone
/// where --log or --from/--to names the logs.
bool take_arguments(const std::vector<std::string_view>& positional, const OptionValues& values,
                    std::string* error) {
  if (!check_argument_count(positional, values, error)) return false;
  CommandLine* line = values.line;
  for (size_t i = 0; i + 1 < positional.size(); ++i) {
    if (!is_acceptable_day_code(positional[i])) {
      *error = "DAY " + quoted(positional[i]) + " is refused: " + std::string(kDayAllowed);
      return false;
    }
    line->logs.push_back(DayLog::of_day(std::string(positional[i])));
  }
  const std::string_view threshold = positional.back();
  if (!read_threshold(threshold, &line->threshold_seconds)) {
    *error = threshold_refusal("THRESHOLD", threshold);
    return false;
  }
  if (!names_days(values) && values.log_paths.empty()) return take_range(values, error);
  for (const std::string& path : values.log_paths)
    line->logs.push_back(DayLog::of_file(path));
  return true;
}

/// The arguments of a check whose warning range is --warning's: a DAY, or
/// none where --log names the log.
bool take_log_without_threshold(const std::vector<std::string_view>& positional,
                                const OptionValues& values, std::string* error) {
  const bool with_days = names_days(values);
  const std::string form = with_days ? "-w RANGE DAY" : "-w RANGE --log FILE";
  const size_t wanted = with_days ? 1 : 0;
  if (positional.size() < wanted) {
    *error = "missing DAY: the arguments are " + form;
    return false;
  }
  float seconds;
  if (positional.size() > wanted && read_threshold(positional.back(), &seconds)) {
    *error = "unexpected argument " + quoted(positional.back()) +
             ": with --warning, THRESHOLD is left out; the arguments are " + form;
    return false;
  }
  if (positional.size() > wanted) {
    *error = "option --check checks one log: a DAY or a --log FILE";
    return false;
  }
  CommandLine* line = values.line;
  if (with_days) {
    if (!is_acceptable_day_code(positional[0])) {
      *error = "DAY " + quoted(positional[0]) + " is refused: " + std::string(kDayAllowed);
      return false;
    }
    line->logs.push_back(DayLog::of_day(std::string(positional[0])));
  }
  for (const std::string& path : values.log_paths)
    line->logs.push_back(DayLog::of_file(path));
  return true;
}

/// A check's ranges: THRESHOLD's where --warning gave none, and a critical
/// range that alerts only where the warning range does, so that no check is
/// CRITICAL before it is WARNING.
bool take_check_ranges(CommandLine* line, std::string* error) {
  if (!line->warning) line->warning = CheckRange::above(line->threshold_seconds);
  if (!line->critical || line->critical->within_alerts_of(*line->warning)) return true;
  *error = "option --critical '" + line->critical->text() +
           "' is refused: it alerts on silences that the warning range '" + line->warning->text() +
           "' does not, so a check would be CRITICAL before WARNING";
  return false;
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
  OptionValues values;
  values.line = line;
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
      if (!take_option(args, &i, &values, error)) return false;
      if (line->action != CommandLine::Action::kReport) return true;
    }
  }
  if (!check_live_options(values, positional, error)) return false;
  // A watch without DAY follows today's log, and the days after it.
  if (line->watch && values.log_paths.empty() && positional.size() == 1) {
    if (read_threshold(positional[0], &line->threshold_seconds)) return true;
    *error = threshold_refusal("THRESHOLD", positional[0]);
    return false;
  }
  if (!check_report_options(values, error)) return false;
  if (!(line->warning ? take_log_without_threshold(positional, values, error)
                      : take_arguments(positional, values, error)))
    return false;
  if (line->check && !take_check_ranges(line, error)) return false;
  line->names_logs = line->several_logs() || line->summary || line->format != OutputFormat::kText ||
                     values.from_day.has_value();
  return true;
}

std::string usage_error_text(std::string_view error) {
  return "gap_report: " + std::string(error) + " (see gap_report --help)\n";
}
