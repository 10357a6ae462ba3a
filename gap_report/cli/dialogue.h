// Copyright 2026 The gap_report authors.
//
// The dialogue that opens a run: the day whose log is read, and the
// threshold in seconds that a silence must pass to be reported.

#ifndef GAP_REPORT_CLI_DIALOGUE_H_
#define GAP_REPORT_CLI_DIALOGUE_H_

#include <optional>
#include <string>
#include <string_view>

#include "cli/console.h"

/// A day code names the folder and file of the day's log. It is accepted when
/// it is 1 to 6 bytes long, holds no blank and cannot change where the path
/// points: the same rule for the dialogue's answer and a DAY argument.
bool is_acceptable_day_code(std::string_view day_code);

/// Asks for the day until an answer is accepted. Empty when the answers end
/// while the last one held is refused, or when the console fails.
std::optional<std::string> ask_day_code(Console* console);

/// Asks for the threshold in seconds until an answer is accepted. Empty when
/// the answers end while the last one held is refused, or when the console
/// fails.
std::optional<float> ask_threshold(Console* console);

/// Takes the longest decimal number that starts here ("-2.5e3", "7", ".5"),
/// rounded to single precision; false, with nothing worth keeping consumed,
/// when no digit belongs to one. What follows the number is left unread.
bool read_threshold_number(Console* console, float* value);

#endif  // GAP_REPORT_CLI_DIALOGUE_H_
