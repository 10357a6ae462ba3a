// Copyright 2026 The gap_report authors.

#include "gap_format.h"

#include <cstdio>

std::string format_gap(int64_t gap_ms) {
  const char sign = gap_ms < 0 ? '-' : '+';
  // The magnitude of the smallest int64_t does not fit one: go through uint64_t.
  uint64_t ms = gap_ms < 0 ? 0 - static_cast<uint64_t>(gap_ms) : static_cast<uint64_t>(gap_ms);
  const unsigned long long hours = ms / 3600000;
  const unsigned minutes = static_cast<unsigned>(ms / 60000 % 60);
  const unsigned seconds = static_cast<unsigned>(ms / 1000 % 60);
  const unsigned millis = static_cast<unsigned>(ms % 1000);
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%c%lluh%02um%02u.%03us", sign, hours, minutes, seconds,
                  millis);
  } else if (minutes > 0) {
    std::snprintf(text, sizeof text, "%c%um%02u.%03us", sign, minutes, seconds, millis);
  } else {
    std::snprintf(text, sizeof text, "%c%u.%03us", sign, seconds, millis);
  }
  return text;
}
