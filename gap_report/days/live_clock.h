// Copyright 2026 The gap_report authors.
//
// The PC's date and time of day as the live runs see them.
//
// For the tests only, the environment variable GAP_REPORT_TEST_NOW
// ("yymmdd HH:MM:SS'mmm") sets where the PC's clock stands when the program
// starts; it then runs on in real time, so that a test can cross midnight
// in a second.

#ifndef GAP_REPORT_DAYS_LIVE_CLOCK_H_
#define GAP_REPORT_DAYS_LIVE_CLOCK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The PC's date and time of day.
struct Now {
  std::string day_code;  ///< yymmdd
  int32_t ms_of_day = 0;
};
Now pc_now();

/// The number of the day a yymmdd code names (calendar.h), or nothing for a
/// code that is no date.
std::optional<int32_t> day_number_of(std::string_view day_code);

/// The yymmdd code of the day after `day_code`, or nothing for a code that is
/// no date or for the calendar's last day.
std::optional<std::string> next_day_code(std::string_view day_code);

#endif  // GAP_REPORT_DAYS_LIVE_CLOCK_H_
