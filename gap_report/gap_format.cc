// Copyright 2026 The gap_report authors.

#include "gap_format.h"

namespace {

/// Writes `value` in decimal, at least `digits` digits, and returns the end.
char* put_number(uint64_t value, int digits, char* out) {
  char reversed[20];
  int size = 0;
  do {
    reversed[size++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (size < digits)
    reversed[size++] = '0';
  while (size > 0)
    *out++ = reversed[--size];
  return out;
}

}  // namespace

size_t write_gap(int64_t gap_ms, char* out) {
  char* at = out;
  *at++ = gap_ms < 0 ? '-' : '+';
  // The magnitude of the smallest int64_t does not fit one: go through uint64_t.
  const uint64_t ms =
      gap_ms < 0 ? 0 - static_cast<uint64_t>(gap_ms) : static_cast<uint64_t>(gap_ms);
  const uint64_t hours = ms / 3600000;
  const uint64_t minutes = ms / 60000 % 60;
  // Hours and minutes, where there are any, take the fields below them to two digits.
  int seconds_digits = 1;
  if (hours > 0) {
    at = put_number(hours, 1, at);
    *at++ = 'h';
    at = put_number(minutes, 2, at);
    *at++ = 'm';
    seconds_digits = 2;
  } else if (minutes > 0) {
    at = put_number(minutes, 1, at);
    *at++ = 'm';
    seconds_digits = 2;
  }
  at = put_number(ms / 1000 % 60, seconds_digits, at);
  *at++ = '.';
  at = put_number(ms % 1000, 3, at);
  *at++ = 's';
  return static_cast<size_t>(at - out);
}

std::string format_gap(int64_t gap_ms) {
  char text[kMaxGapText];
  return std::string(text, write_gap(gap_ms, text));
}
