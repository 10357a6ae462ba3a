// Copyright 2026 The gap_report authors.
//
// How the report, the records and the pages write times, lengths and counts.
// They write one or more for each silence, so the hot ones are written by
// hand, where snprintf would cost more than the rest.

#ifndef GAP_REPORT_OUTPUTS_NUMBER_TEXT_H_
#define GAP_REPORT_OUTPUTS_NUMBER_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "days/calendar.h"

/// The most digits write_decimal() writes for a value of 64 bits.
inline constexpr int kMaxDecimalDigits = 20;

/// The digits of 0 to 99, two by two: "00" "01" ... "99".
inline constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// Writes `value` in decimal at `out`, with leading zeros to at least
/// `min_digits` digits (at most kMaxDecimalDigits), and returns the end.
inline char* write_decimal(uint64_t value, int min_digits, char* out) {
  int digits = 1;
  for (uint64_t rest = value; rest >= 10; rest /= 10)
    ++digits;
  if (digits < min_digits) digits = min_digits;
  char* end = out + digits;
  char* at = end;
  // Two digits a step from the last, then the one left, then the zeros.
  while (value >= 100) {
    const auto pair = static_cast<size_t>(value % 100) * 2;
    value /= 100;
    *--at = kTwoDigits[pair + 1];
    *--at = kTwoDigits[pair];
  }
  if (value >= 10) {
    *--at = kTwoDigits[value * 2 + 1];
    *--at = kTwoDigits[value * 2];
  } else {
    *--at = static_cast<char>('0' + value);
  }
  // The leading zeros, a few at most, one by one: a loop would become a call.
  for (int zeros = static_cast<int>(at - out); zeros > 0; --zeros)
    out[zeros - 1] = '0';
  return end;
}

/// Writes `number` in decimal at `out`, with its sign, and returns the end.
inline char* write_signed_decimal(int64_t number, char* out) {
  if (number < 0) *out++ = '-';
  return write_decimal(number < 0 ? 0 - static_cast<uint64_t>(number) : number, 1, out);
}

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

/// Room for the longest text write_gap_of_planned() gives.
inline constexpr size_t kMaxPlannedGapText = 2 * kMaxGapText + 2;

/// Writes the length of a silence of `gap_ms` of which `planned_ms` lay in
/// planned time (--planned) as --gap tells it: its unplanned part and, when
/// some of it was planned, the whole in brackets, "+45.000s(+20m45.000s)";
/// without a planned part as write_gap() does. Returns its length.
size_t write_gap_of_planned(int64_t gap_ms, int64_t planned_ms, char* out);

/// A stamp as the log writes a time, "06:07:13'455"; one outside the day
/// with its sign and every hour, "-00:00:01'000", "25:00:00'000".
std::string format_stamp(int32_t stamp_ms);

/// Room for the longest text format_stamp() gives, that of INT32_MIN.
inline constexpr size_t kMaxStampText = 16;

/// Writes the text of format_stamp() to `out` and returns its length.
size_t write_stamp(int32_t stamp_ms, char* out);

/// The length of a time of the day as ISO 8601 writes it, "06:07:13.455",
/// and of a stamp within the day, "06:07:13'455".
inline constexpr size_t kIsoTimeText = 12;

/// The length of the text of a date and a "T", "2026-12-21T".
inline constexpr size_t kIsoDatePrefixText = 11;

/// A local time `ms` after the midnight that starts `day` (before it where
/// negative), in ISO 8601 with milliseconds: "2026-12-21T06:07:13.455". A
/// stamp past 24:00 or before 00:00 is told on the day it falls on.
std::string iso_date_time(const CalendarDay& day, int64_t ms);

/// `units` divided by ten to the `places`, with that many decimals: 0.0311.
std::string format_decimal(int64_t units, int places);

/// A count with its thousands set apart: 20,812,345.
std::string grouped(uint64_t number);

#endif  // GAP_REPORT_OUTPUTS_NUMBER_TEXT_H_
