// Copyright 2026 The gap_report authors.
//
// The options that cannot be used together, and those that need another.

#ifndef GAP_REPORT_CLI_OPTION_COMBINATIONS_H_
#define GAP_REPORT_CLI_OPTION_COMBINATIONS_H_

#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"

/// Refuses the options of --watch and --check outside their mode, the two
/// together, and with them more than one log or the options of a report:
/// --watch takes one file, --check one log and neither --gap nor --per-unit.
/// `positional` are the arguments that are no options.
bool check_live_options(const OptionValues& values, const std::vector<std::string_view>& positional,
                        std::string* error);

/// Refuses standard input read twice, --gap with --summary or the records,
/// and --csv-separator without --format csv.
bool check_report_options(const OptionValues& values, std::string* error);

#endif  // GAP_REPORT_CLI_OPTION_COMBINATIONS_H_
