// Copyright 2026 The gap_report authors.
//
// The control characters as CSV writes them: a NUL cuts a field short in
// many readers, and a line break starts a row in others, so that each
// control character but the tab is written as its picture, U+2400 and the
// byte (U+2400 for NUL, U+240D for CR), and DEL as U+2421.

#ifndef GAP_REPORT_OUTPUTS_CONTROL_PICTURES_H_
#define GAP_REPORT_OUTPUTS_CONTROL_PICTURES_H_

#include <string>
#include <string_view>

/// `utf8` with its control characters other than the tab as their pictures.
std::string with_control_pictures(std::string_view utf8);

/// Appends the log's windows-1252 `bytes` to `out` as CSV writes them: in
/// UTF-8, the control characters other than the tab as their pictures.
void append_csv_log_text(std::string_view bytes, std::string* out);

#endif  // GAP_REPORT_OUTPUTS_CONTROL_PICTURES_H_
