// Copyright 2026 The gap_report authors.
//
// Numbers written in decimal by hand: the report and the page write one or
// more for each silence, where snprintf would cost more than the rest.

#ifndef GAP_REPORT_OUTPUTS_DECIMAL_TEXT_H_
#define GAP_REPORT_OUTPUTS_DECIMAL_TEXT_H_

#include <cstdint>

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

#endif  // GAP_REPORT_OUTPUTS_DECIMAL_TEXT_H_
