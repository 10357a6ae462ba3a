// Copyright 2026 The gap_report authors.
//
// How the length of a silence is written for people and scripts alike.

#ifndef GAP_REPORT_OUTPUTS_GAP_FORMAT_H_
#define GAP_REPORT_OUTPUTS_GAP_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>

/// The length of a silence of `gap_ms` milliseconds, as "+35.201s" under a
/// minute, "+5m02.310s" under an hour and "+2h05m02.310s" from an hour on.
/// The sign is "-" for a negative length. It holds no blank or tab, so a
/// script can cut it off at the first tab after it.
std::string format_gap(int64_t gap_ms);

/// Room for the longest text format_gap() gives, that of INT64_MIN.
inline constexpr size_t kMaxGapText = 32;

/// Writes the text of format_gap() to `out` and returns its length: the same,
/// without an allocation, for a report that writes one before every line.
size_t write_gap(int64_t gap_ms, char* out);

#endif  // GAP_REPORT_OUTPUTS_GAP_FORMAT_H_
