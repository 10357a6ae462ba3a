// Copyright 2026 The gap_report authors.
//
// The values the arguments carry (a day, a threshold, a date), what a refusal
// says is allowed for each, and an argument as a message echoes it.

#ifndef GAP_REPORT_CLI_ARGUMENT_VALUES_H_
#define GAP_REPORT_CLI_ARGUMENT_VALUES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/check_range.h"

constexpr std::string_view kDayAllowed = "1 to 6 bytes, none of them a blank, '/', '\\' or ':'";
constexpr std::string_view kThresholdAllowed =
    "a decimal number of seconds, 0 or more: 30, 2.5, 1e-3";
constexpr std::string_view kDateAllowed = "a date yymmdd that exists, in 2000 to 2099";

/// Whether the whole of `text` is a threshold the dialogue would accept and
/// that stays finite in single precision: "1e99", which rounds to infinity,
/// is refused. Stores it in `*seconds`.
bool read_threshold(std::string_view text, float* seconds);

/// Reads `text`, the starts of the shifts as HH:MM,HH:MM,... (00:00 to
/// 23:59, in order, each once), into `*starts`, in ms from midnight.
bool read_shift_starts(std::string_view text, std::vector<int32_t>* starts);

/// Reads `text` as a range of the check (outputs/check_range.h); false with
/// why it is refused in `*why`.
bool read_range(std::string_view text, CheckRange* range, std::string* why);

/// What a refused RANGE of `option` ("option --warning") says.
std::string range_refusal(std::string_view option, std::string_view text, std::string_view why);

/// `text` quoted, and cut after about 60 bytes (never inside a UTF-8
/// character), with "…" for the rest.
std::string quoted(std::string_view text);

/// The refusal of a THRESHOLD argument (or of an option's seconds, `what`);
/// a number that is not finite is refused as such.
std::string threshold_refusal(std::string_view what, std::string_view text);

#endif  // GAP_REPORT_CLI_ARGUMENT_VALUES_H_
