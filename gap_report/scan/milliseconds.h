// Copyright 2026 The gap_report authors.
//
// The units of a stamp: a time of day in milliseconds.

#ifndef GAP_REPORT_SCAN_MILLISECONDS_H_
#define GAP_REPORT_SCAN_MILLISECONDS_H_

#include <cstdint>

inline constexpr int32_t kMsPerSecond = 1000;
inline constexpr int32_t kMsPerMinute = 60 * kMsPerSecond;
inline constexpr int32_t kMsPerHour = 60 * kMsPerMinute;
/// A stamp of the day lies in [0, kMsPerDay).
inline constexpr int32_t kMsPerDay = 24 * kMsPerHour;

#endif  // GAP_REPORT_SCAN_MILLISECONDS_H_
