// Copyright 2026 The gap_report authors.

#include "outputs/number_text.h"

#include <cstring>

#include "scan/milliseconds.h"

// Writes silence lengths, clock stamps, ISO dates and counts as text. The write_ functions fill a
// buffer the caller has sized, add no terminating zero and return the length; format_gap() and
// format_stamp() wrap them with a stack buffer. Negative numbers are turned into an unsigned
// magnitude first, so that the smallest value of the type works too.
size_t write_gap(int64_t gap_ms, char* out) {
  char* at = out;
  *at++ = gap_ms < 0 ? '-' : '+';
  // The magnitude of the smallest int64_t does not fit one: go through uint64_t.
  const uint64_t ms =
      gap_ms < 0 ? 0 - static_cast<uint64_t>(gap_ms) : static_cast<uint64_t>(gap_ms);
  const uint64_t hours = ms / kMsPerHour;
  // 7,502,310 ms is 125 whole minutes, so 2 hours and 5 minutes: "+2h05m02.310s".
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

size_t write_gap_of_planned(int64_t gap_ms, int64_t planned_ms, char* out) {
  if (planned_ms == 0) return write_gap(gap_ms, out);
  // The unplanned part comes first: 1,245,000 ms with 1,200,000 planned gives
  // "+45.000s(+20m45.000s)".
  size_t size = write_gap(gap_ms - planned_ms, out);
  out[size++] = '(';
  size += write_gap(gap_ms, out + size);
  out[size++] = ')';
  return size;
}

std::string format_gap(int64_t gap_ms) {
  char text[kMaxGapText];
  return std::string(text, write_gap(gap_ms, text));
}

size_t write_stamp(int32_t stamp_ms, char* out) {
  // The sign is tested before the cast, which would turn a negative stamp into a large number.
  if (stamp_ms >= 0 && static_cast<uint32_t>(stamp_ms) < kClockStampEndMs) {
    write_clock_stamp(static_cast<uint32_t>(stamp_ms), out);
    return kIsoTimeText;
  }
  const bool negative = stamp_ms < 0;
  const uint32_t ms =
      negative ? 0u - static_cast<uint32_t>(stamp_ms) : static_cast<uint32_t>(stamp_ms);
  char* end = out;
  if (negative) *end++ = '-';
  const uint32_t hours = ms / kMsPerHour;
  end = write_decimal(hours, 2, end);
  // The rest as within the first hour, after its "00".
  char rest[kIsoTimeText];
  // Less than an hour is left, so the text starts with "00", which the copy skips: 90,000,000 ms
  // gives "25", then ":00:00'000".
  write_clock_stamp(ms - hours * kMsPerHour, rest);
  std::memcpy(end, rest + 2, kIsoTimeText - 2);
  return static_cast<size_t>(end + kIsoTimeText - 2 - out);
}

std::string format_stamp(int32_t stamp_ms) {
  char text[kMaxStampText];
  return std::string(text, write_stamp(stamp_ms, text));
}

std::string iso_date_time(const CalendarDay& day, int64_t ms) {
  int64_t days = ms / kMsPerDay;
  int64_t ms_of_day = ms % kMsPerDay;
  // Division rounds towards zero, so a negative rest is moved into the day before: -1,000 ms
  // becomes 23:59:59.000 of that day.
  if (ms_of_day < 0) {
    ms_of_day += kMsPerDay;
    --days;
  }
  // A stamp within the day is the time but for the mark before the milliseconds.
  char time[kMaxStampText];
  write_stamp(static_cast<int32_t>(ms_of_day), time);
  time[8] = '.';
  return iso_date(days_after(day, days)) + "T" + std::string(time, kIsoTimeText);
}

std::string grouped(uint64_t number) {
  std::string digits = std::to_string(number);
  // Going from the right keeps the places still to come valid; stopping at 3 avoids a leading
  // comma in "123,456".
  for (size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, ",");
  return digits;
}

std::string format_decimal(int64_t units, int places) {
  const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : units;
  uint64_t scale = 1;
  for (int i = 0; i < places; ++i)
    scale *= 10;
  // The sign is set apart, as a whole part of 0 would lose it: -5 with one place is "-0.5".
  std::string text = units < 0 ? "-" : "";
  text += std::to_string(magnitude / scale);
  if (places > 0) {
    std::string fraction = std::to_string(magnitude % scale);
    // Zeros lost by to_string() are put back: 311 with four places leaves "311", written as
    // "0.0311".
    text += "." + std::string(static_cast<size_t>(places) - fraction.size(), '0') + fraction;
  }
  return text;
}
