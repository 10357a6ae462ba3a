// Copyright 2026 The gap_report authors.

#include "days/calendar.h"

#include "scan/byte_class.h"

namespace {

// Converts between yymmdd codes, dates and counts of days. parse_day_code is the gate: it admits
// only dates that exist from 2000 to 2099, and the functions that take a CalendarDay rely on its
// fields being in range instead of testing them again. day_code_of_log_name passes the code it
// finds in a file name through the same gate.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2099;
constexpr int kMonthsPerYear = 12;

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/// The number written by the two digits at `text`, or -1.
int two_digits(std::string_view text) {
  // Reads two bytes without a size test; parse_day_code checks the length beforehand.
  const auto tens = static_cast<unsigned char>(text[0]);
  const auto ones = static_cast<unsigned char>(text[1]);
  if (!is_digit(tens) || !is_digit(ones)) return -1;
  return (tens - '0') * 10 + (ones - '0');
}

// `value` must lie in 0 to 99 to give two digits; 7 becomes "07".
void put_two_digits(int value, std::string* out) {
  out->push_back(static_cast<char>('0' + value / 10));
  out->push_back(static_cast<char>('0' + value % 10));
}

bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Only ASCII letters of `text` are folded, so `lower` has to be in lower case already.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

int days_in_month(int year, int month) {
  constexpr int kLengths[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` indexes the table and must be 1 to 12.
  return month == 2 && is_leap_year(year) ? 29 : kLengths[month - 1];
}

std::optional<CalendarDay> parse_day_code(std::string_view code) {
  constexpr size_t kDayCodeSize = 6;
  if (code.size() != kDayCodeSize) return std::nullopt;
  const int years = two_digits(code.substr(0, 2));
  const int month = two_digits(code.substr(2, 2));
  const int day = two_digits(code.substr(4, 2));
  // A failed read gives -1, which the lower bounds of month and day catch as well. The years need
  // their own test because 00 is valid.
  if (years < 0 || month < 1 || month > kMonthsPerYear || day < 1) return std::nullopt;
  const CalendarDay date{kFirstYear + years, month, day};
  // The month has to be checked before it is used here. For 260229 the limit is 28, as 2026 is no
  // leap year, and the code is refused.
  if (day > days_in_month(date.year, month)) return std::nullopt;
  return date;
}

std::string day_code_of(const CalendarDay& day) {
  std::string code;
  put_two_digits(day.year - kFirstYear, &code);
  put_two_digits(day.month, &code);
  put_two_digits(day.day, &code);
  return code;
}

std::string iso_date(const CalendarDay& day) {
  std::string date = std::to_string(day.year) + "-";
  put_two_digits(day.month, &date);
  date += "-";
  put_two_digits(day.day, &date);
  return date;
}

int32_t day_number(const CalendarDay& day) {
  int32_t number = 0;
  // Whole years are added first, then whole months: 2001-01-02 is 366 + 2 - 1 = 367.
  for (int year = kFirstYear; year < day.year; ++year)
    number += is_leap_year(year) ? 366 : 365;
  for (int month = 1; month < day.month; ++month)
    number += days_in_month(day.year, month);
  return number + day.day - 1;
}

CalendarDay days_after(const CalendarDay& day, int64_t days) {
  // Days counted from 0000-03-01, in eras of 400 years of 146,097 days,
  // each year starting in March so that the leap day comes last.
  constexpr int64_t kEraDays = 146097;
  // January and February belong to the year that began the March before.
  const int64_t march_year = day.year - (day.month <= 2 ? 1 : 0);
  const int64_t march_month = (day.month + 9) % 12;
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31 for
  // April, 61 for May.
  const int64_t serial = march_year * 365 + march_year / 4 - march_year / 100 + march_year / 400 +
                         (153 * march_month + 2) / 5 + day.day - 1 + days;
  // Division truncates toward zero, so negative serials are shifted first to round down: -1 falls
  // in era -1, not 0.
  const int64_t era = (serial >= 0 ? serial : serial - kEraDays + 1) / kEraDays;
  const int64_t of_era = serial - era * kEraDays;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1 =
  // 145999 gives year 399; without the corrections it would give 400.
  const int64_t year_of_era =
      (of_era - of_era / 1460 + of_era / 36524 - of_era / (kEraDays - 1)) / 365;
  const int64_t of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Undoes the month formula: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 / 153 = 1,
  // April.
  const int64_t month_from_march = (5 * of_year + 2) / 153;
  CalendarDay later;
  later.day = static_cast<int>(of_year - (153 * month_from_march + 2) / 5 + 1);
  later.month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  later.year = static_cast<int>(year_of_era + era * 400 + (later.month <= 2 ? 1 : 0));
  return later;
}

std::optional<CalendarDay> next_day(const CalendarDay& day) {
  CalendarDay next = day;
  // Each field that overflows returns to 1 and carries into the next, so 261231 becomes 270101.
  if (++next.day <= days_in_month(day.year, day.month)) return next;
  next.day = 1;
  if (++next.month <= kMonthsPerYear) return next;
  next.month = 1;
  if (++next.year <= kLastYear) return next;
  return std::nullopt;
}

std::optional<std::string> day_code_of_log_name(std::string_view path) {
  constexpr std::string_view kPrefix = "eqp_log";
  constexpr std::string_view kSuffix = ".log";
  constexpr size_t kNameEnd = 6 + kSuffix.size();
  if (path.size() < kPrefix.size() + kNameEnd) return std::nullopt;
  // Only the last 17 bytes are compared, so any directory or prefix may stand before them.
  const std::string_view end = path.substr(path.size() - kPrefix.size() - kNameEnd);
  if (!equals_ignoring_case(end.substr(0, kPrefix.size()), kPrefix) ||
      !equals_ignoring_case(end.substr(end.size() - kSuffix.size()), kSuffix)) {
    return std::nullopt;
  }
  const std::string_view code = end.substr(kPrefix.size(), 6);
  // EQP_LOG261332.log has the right shape, but there is no month 13, so it gives no day.
  if (!parse_day_code(code)) return std::nullopt;
  return std::string(code);
}
