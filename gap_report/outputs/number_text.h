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
  return guess + 1 - ((value | 1) < kPowersOfTen[guess]);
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

// The texts below are made in registers, a word holding bytes in the order
// they lie in memory, and stored whole: a copy of one read back at once
// waits on no byte stores.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a word's first byte is its lowest");

/// The two digits of `value`, below 100, as they lie in memory.
inline uint16_t two_digits(uint32_t value) {
  uint16_t digits;
  std::memcpy(&digits, kTwoDigits + value * 2, 2);
  return digits;
}

/// The eight decimal digits of `value`, below 10^8, leading zeros and all, in
/// one word: split into halves, quarters and digits, each lane of the word
/// at once, by multiplications that divide exactly within their range.
inline uint64_t eight_digits(uint32_t value) {
  // abcdefgh: abcd in the low half, efgh in the high one (each below 10^4).
  uint64_t lanes = value / 10000 | uint64_t{value % 10000} << 32;
  // ab and cd in 16-bit lanes: v * 5243 >> 19 is v / 100 below 43,699.
  const uint64_t hundreds = (lanes * 5243 >> 19) & 0x0000007F0000007F;
  lanes = hundreds | (lanes - hundreds * 100) << 16;
  // Each digit in a byte: v * 103 >> 10 is v / 10 below 179.
  const uint64_t tens = (lanes * 103 >> 10) & 0x000F000F000F000F;
  lanes = tens | (lanes - tens * 10) << 8;
  return lanes + 0x3030303030303030;
}

/// The numbers decimal_word() writes: those of up to eight digits.
inline constexpr uint32_t kDecimalWordEnd = 100000000;

/// The decimal text of `value`, below kDecimalWordEnd, in the first
/// `*digits` bytes of a word, the rest zero.
inline uint64_t decimal_word(uint32_t value, int* digits) {
  if (value < 10000) {
    // Two pairs from the table, as a silence's length most often is.
    const uint32_t four = two_digits(value / 100) | uint32_t{two_digits(value % 100)} << 16;
    *digits = 1 + (value >= 10) + (value >= 100) + (value >= 1000);
    return four >> (8 * (4 - *digits));
  }
  *digits = decimal_digits(value);
  // The leading zeros shifted out, the digits to the first bytes.
  return eight_digits(value) >> (8 * (8 - *digits));
}

/// Writes `number` in decimal at `out`, with its sign, and returns the end.
/// `out` has room for kMaxDecimalDigits + 1 bytes, though fewer are written:
/// a number of up to eight digits is stored whole.
inline char* write_signed_decimal(int64_t number, char* out) {
  if (number < 0) *out++ = '-';
  const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : number;
  if (magnitude >= kDecimalWordEnd) return write_decimal(magnitude, 1, out);
  int digits;
  const uint64_t text = decimal_word(static_cast<uint32_t>(magnitude), &digits);
  std::memcpy(out, &text, sizeof text);
  return out + digits;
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

/// The stamps up to 99:59:59'999, which write_clock_stamp() writes.
inline constexpr uint32_t kClockStampEndMs = 100 * 3600000;

/// The text of a stamp from 0 to kClockStampEndMs, "06:07:13'455", in two
/// words.
struct ClockStampText {
  uint64_t time;      ///< "06:07:13"
  uint32_t fraction;  ///< "'455"

  /// Writes the stamp, kIsoTimeText bytes, at `out`.
  void write(char* out) const {
    std::memcpy(out, &time, sizeof time);
    std::memcpy(out + sizeof time, &fraction, sizeof fraction);
  }
  /// Writes its time as ISO 8601 does, "06:07:13.455", at `out`.
  void write_iso(char* out) const {
    const uint32_t iso_fraction = (fraction & ~uint32_t{0xFF}) | '.';
    std::memcpy(out, &time, sizeof time);
    std::memcpy(out + sizeof time, &iso_fraction, sizeof iso_fraction);
  }
};

/// The text of a stamp's hours, minutes and seconds, "06:07:13", of
/// `second`, the seconds since midnight (below 360,000).
inline uint64_t clock_time_word(uint32_t second) {
  // Each part from the seconds themselves, not from the rest of the one
  // before: the divisions run side by side.
  const uint32_t hours = second / 3600;
  const uint32_t minutes = second / 60 % 60;
  return two_digits(hours) | uint64_t{':'} << 16 | uint64_t{two_digits(minutes)} << 24 |
         uint64_t{':'} << 40 | uint64_t{two_digits(second % 60)} << 48;
}

/// The text of a stamp's milliseconds, "'455", of `ms`, below 1,000.
inline uint32_t clock_fraction_word(uint32_t ms) {
  return '\'' | ('0' + ms / 100) << 8 | uint32_t{two_digits(ms % 100)} << 16;
}

/// The text of the stamp `stamp_ms`, from 0 to kClockStampEndMs, as
/// format_stamp() writes it.
inline ClockStampText clock_stamp_text(uint32_t stamp_ms) {
  const uint32_t second = stamp_ms / 1000;
  return {clock_time_word(second), clock_fraction_word(stamp_ms - second * 1000)};
}

/// Writes the stamp `stamp_ms`, from 0 to kClockStampEndMs, as format_stamp()
/// does, in its kIsoTimeText bytes at `out`.
inline void write_clock_stamp(uint32_t stamp_ms, char* out) {
  clock_stamp_text(stamp_ms).write(out);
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
