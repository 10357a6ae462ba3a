// Copyright 2026 The gap_report authors.
//
// How the length of a silence is written for people and scripts alike.

#ifndef GAP_REPORT_GAP_FORMAT_H_
#define GAP_REPORT_GAP_FORMAT_H_

#include <cstdint>
#include <string>

/// The length of a silence of `gap_ms` milliseconds, as "+35.201s" under a
/// minute, "+5m02.310s" under an hour and "+2h05m02.310s" from an hour on.
/// The sign is "-" for a negative length. It holds no blank or tab, so a
/// script can cut it off at the first tab after it.
std::string format_gap(int64_t gap_ms);

#endif  // GAP_REPORT_GAP_FORMAT_H_
