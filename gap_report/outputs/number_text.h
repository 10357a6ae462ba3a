// Copyright 2026 The gap_report authors.
//
// How the report, the records and the pages write times, lengths and counts.
// They write one or more for each silence, so the hot ones are written by
// hand, where snprintf would cost more than the rest.

#ifndef GAP_REPORT_OUTPUTS_NUMBER_TEXT_H_
#define GAP_REPORT_OUTPUTS_NUMBER_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "days/calendar.h"

/// The most digits write_decimal() writes for a value of 64 bits.
inline constexpr int kMaxDecimalDigits = 20;

/// The digits of 0 to 99, two by two: "00" "01" ... "99".
inline constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// The number of decimal digits of `value`, 1 for 0: from its bit length,
/// with no loop.
inline int decimal_digits(uint64_t value) {
  static constexpr uint64_t kPowersOfTen[] = {1,
                                              10,
                                              100,
                                              1000,
                                              10000,
                                              100000,
                                              1000000,
                                              10000000,
                                              100000000,
                                              1000000000,
                                              10000000000,
                                              100000000000,
                                              1000000000000,
                                              10000000000000,
                                              100000000000000,
                                              1000000000000000,
                                              10000000000000000,
                                              100000000000000000,
                                              1000000000000000000,
                                              10000000000000000000u};
  // 1233 / 4096 is just over log10(2): the digits of the largest number of
  // that many bits, or one more.
  const int bits = 64 - __builtin_clzll(value | 1);
  const int guess = bits * 1233 >> 12;
  return guess + 1 - (value < kPowersOfTen[guess]);
}

/// Writes `value` in decimal at `out`, with leading zeros to at least
/// `min_digits` digits (at most kMaxDecimalDigits), and returns the end.
inline char* write_decimal(uint64_t value, int min_digits, char* out) {
  int digits = decimal_digits(value);
  if (digits < min_digits) digits = min_digits;
  char* end = out + digits;
  char* at = end;
  // Two digits a step from the last, then the one left, then the zeros; in
  // 32 bits once the rest fits, which a 32-bit build divides without a call.
  while (value > UINT32_MAX) {
    const auto pair = static_cast<size_t>(value % 100) * 2;
    value /= 100;
    *--at = kTwoDigits[pair + 1];
    *--at = kTwoDigits[pair];
  }
  auto rest = static_cast<uint32_t>(value);
  while (rest >= 100) {
    const auto pair = static_cast<size_t>(rest % 100) * 2;
    rest /= 100;
    *--at = kTwoDigits[pair + 1];
    *--at = kTwoDigits[pair];
  }
  if (rest >= 10) {
    *--at = kTwoDigits[rest * 2 + 1];
    *--at = kTwoDigits[rest * 2];
  } else {
    *--at = static_cast<char>('0' + rest);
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

/// A stamp as the log writes a time, "06:07:13'455"; one outside the day
/// with its sign and every hour, "-00:00:01'000", "25:00:00'000".
std::string format_stamp(int32_t stamp_ms);

/// Room for the longest text format_stamp() gives, that of INT32_MIN.
inline constexpr size_t kMaxStampText = 16;

/// Writes the text of format_stamp() to `out` and returns its length.
size_t write_stamp(int32_t stamp_ms, char* out);

/// The stamps up to 99:59:59'999, which write_clock_stamp() writes.
inline constexpr uint32_t kClockStampEndMs = 100 * 3600000;

/// Writes the part of a stamp after its hours, ":07:13'455", of `ms` within
/// the hour, in its 10 bytes at `out`.
inline void write_stamp_minutes(uint32_t ms, char* out) {
  const uint32_t minutes = ms / 60000;
  ms -= minutes * 60000;
  const uint32_t seconds = ms / 1000;
  ms -= seconds * 1000;
  out[0] = ':';
  std::memcpy(out + 1, kTwoDigits + minutes * 2, 2);
  out[3] = ':';
  std::memcpy(out + 4, kTwoDigits + seconds * 2, 2);
  out[6] = '\'';
  out[7] = static_cast<char>('0' + ms / 100);
  std::memcpy(out + 8, kTwoDigits + ms % 100 * 2, 2);
}

/// Writes the stamp `stamp_ms`, from 0 to kClockStampEndMs, as format_stamp()
/// does, in its kIsoTimeText bytes at `out`: inline, for the records.
inline void write_clock_stamp(uint32_t stamp_ms, char* out) {
  const uint32_t hours = stamp_ms / 3600000;
  std::memcpy(out, kTwoDigits + hours * 2, 2);
  write_stamp_minutes(stamp_ms - hours * 3600000, out + 2);
}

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
