// Copyright 2026 The gap_report authors.
//
// The options of the argument mode, one table: each option's spellings, the
// value it takes, its help, and what it sets.

#ifndef GAP_REPORT_CLI_OPTION_TABLE_H_
#define GAP_REPORT_CLI_OPTION_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

/// What the options say, before the arguments are taken.
struct OptionValues {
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
  /// Takes the option into `values`; false with `*error` set when its value is refused.
  bool (*apply)(std::string_view value, OptionValues* values, std::string* error);
};

/// Every option, in the order the help lists them.
struct OptionSpecs {
  const OptionSpec* first;
  size_t count;
  const OptionSpec* begin() const { return first; }
  const OptionSpec* end() const { return first + count; }
};
OptionSpecs all_options();

/// The option spelt `name` ("--log", "-h"); null for none.
const OptionSpec* find_option(std::string_view name);

/// Every option with its value: "--log FILE, --from DAY, ...".
std::string option_list();

#endif  // GAP_REPORT_CLI_OPTION_TABLE_H_
