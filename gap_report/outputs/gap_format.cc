// Copyright 2026 The gap_report authors.

#include "outputs/gap_format.h"

#include "outputs/decimal_text.h"
#include "scan/milliseconds.h"

size_t write_gap(int64_t gap_ms, char* out) {
  char* at = out;
  *at++ = gap_ms < 0 ? '-' : '+';
  // The magnitude of the smallest int64_t does not fit one: go through uint64_t.
  const uint64_t ms =
      gap_ms < 0 ? 0 - static_cast<uint64_t>(gap_ms) : static_cast<uint64_t>(gap_ms);
  const uint64_t hours = ms / kMsPerHour;
  const uint64_t minutes = ms / kMsPerMinute % 60;
  // Hours and minutes, where there are any, take the fields below them to two digits.
  int seconds_digits = 1;
  if (hours > 0) {
    at = write_decimal(hours, 1, at);
    *at++ = 'h';
    at = write_decimal(minutes, 2, at);
    *at++ = 'm';
    seconds_digits = 2;
  } else if (minutes > 0) {
    at = write_decimal(minutes, 1, at);
    *at++ = 'm';
    seconds_digits = 2;
  }
  at = write_decimal(ms / kMsPerSecond % 60, seconds_digits, at);
  *at++ = '.';
  at = write_decimal(ms % kMsPerSecond, 3, at);
  *at++ = 's';
  return static_cast<size_t>(at - out);
}

std::string format_gap(int64_t gap_ms) {
  char text[kMaxGapText];
  return std::string(text, write_gap(gap_ms, text));
}
