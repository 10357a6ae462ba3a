// Copyright 2026 The gap_report authors.
//
// The equipment's days as dates: a day code yymmdd names a day of the years
// 2000 to 2099, which is what lets a run count days from one to another and
// tell whether one follows another across midnight.

#ifndef GAP_REPORT_DAYS_CALENDAR_H_
#define GAP_REPORT_DAYS_CALENDAR_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A day of the years 2000 to 2099.
struct CalendarDay {
  int year = 2000;  ///< 2000 to 2099
  int month = 1;    ///< 1 to 12
  int day = 1;      ///< 1 to the month's length

  bool operator==(const CalendarDay& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
  bool operator!=(const CalendarDay& other) const { return !(*this == other); }
};

/// The number of days in `month` (1 to 12) of `year`, leap years counted.
int days_in_month(int year, int month);

/// The day that `code` names when it is six digits yymmdd of a date that
/// exists; empty otherwise (261232, 260229, 2612, 26-12-2).
std::optional<CalendarDay> parse_day_code(std::string_view code);

/// The six digits yymmdd of `day`.
std::string day_code_of(const CalendarDay& day);

/// `day` in ISO 8601, 2026-12-21.
std::string iso_date(const CalendarDay& day);

/// Days since 2000-01-01, which is 0.
int32_t day_number(const CalendarDay& day);

/// The day `days` days after `day` (before it where negative), in the
/// Gregorian calendar of every year, so that it may lie outside 2000 to 2099.
CalendarDay days_after(const CalendarDay& day, int64_t days);

/// The day after `day`; the day after 2099-12-31 is past the calendar's end.
std::optional<CalendarDay> next_day(const CalendarDay& day);

/// Whether `later` is the calendar day right after `earlier`.
inline bool is_next_day(const CalendarDay& earlier, const CalendarDay& later) {
  return day_number(later) == day_number(earlier) + 1;
}

/// The day of a log named as the equipment names them, a name that ends in
/// EQP_LOGyymmdd.log (in any case, as on Windows) for a date that exists;
/// empty for any other name.
std::optional<std::string> day_code_of_log_name(std::string_view path);

#endif  // GAP_REPORT_DAYS_CALENDAR_H_
