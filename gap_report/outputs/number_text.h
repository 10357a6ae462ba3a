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

/// The most digits write_decimal() writes for a value of 64 bits.
inline constexpr int kMaxDecimalDigits = 20;

/// Writes `value` in decimal at `out`, with leading zeros to at least
/// `min_digits` digits (at most kMaxDecimalDigits), and returns the end.
inline char* write_decimal(uint64_t value, int min_digits, char* out) {
  char reversed[kMaxDecimalDigits];
  int size = 0;
  do {
    reversed[size++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (size < min_digits)
    reversed[size++] = '0';
  while (size > 0)
    *out++ = reversed[--size];
  return out;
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

/// A stamp as the log writes a time, "06:07:13'455"; one outside the day
/// with its sign and every hour, "-00:00:01'000", "25:00:00'000".
std::string format_stamp(int32_t stamp_ms);

/// A count with its thousands set apart: 20,812,345.
std::string grouped(uint64_t number);

#endif  // GAP_REPORT_OUTPUTS_NUMBER_TEXT_H_
