// Copyright 2026 The gap_report authors.
//
// The PC's date and time of day as the live runs see them, and the day
// codes (yymmdd) of the calendar.
//
// For the tests only, the environment variable GAP_REPORT_TEST_NOW
// ("yymmdd HH:MM:SS'mmm") sets where the PC's clock stands when the program
// starts; it then runs on in real time, so that a test can cross midnight
// in a second.

#ifndef GAP_REPORT_LIVE_CLOCK_H_
#define GAP_REPORT_LIVE_CLOCK_H_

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

/// The number of the day a yymmdd code names (2000-01-01 is 0), or nothing
/// for a code that is no date of the years 2000 to 2099.
std::optional<int64_t> day_number(std::string_view day_code);

/// The yymmdd code of the day after `day_code`, or nothing for a code that is
/// no date or for 991231.
std::optional<std::string> next_day_code(std::string_view day_code);

/// The day a log's path names when it ends in EQP_LOGyymmdd.log, as the
/// equipment names its logs; empty otherwise.
std::string day_of_log_path(std::string_view path);

#endif  // GAP_REPORT_LIVE_CLOCK_H_
