// Copyright 2026 The gap_report authors.

#include "days/live_clock.h"

#include <cstdlib>

#include "days/calendar.h"
#include "platform/live_platform.h"
#include "scan/byte_class.h"
#include "scan/milliseconds.h"

namespace {

/// The digits of `text` from `at` on, `count` of them, or -1.
int digits(std::string_view text, size_t at, size_t count) {
  // A text that ends too early gives -1, so test_clock can read its fields before it checks the
  // overall length.
  if (text.size() < at + count) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!is_digit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

/// GAP_REPORT_TEST_NOW read once: the day and time it names, and the
/// monotonic clock's reading then.
struct TestClock {
  std::optional<CalendarDay> day;
  int32_t ms_of_day = 0;
  int64_t started_ms = 0;
};

const TestClock& test_clock() {
  // The static is set up on the first call only, so the variable is read once and later calls
  // measure from the same starting point.
  static const TestClock clock = [] {
    TestClock read;
    const char* text = std::getenv("GAP_REPORT_TEST_NOW");
    // Without a day in the result, pc_now falls back to the local time; a malformed text ends the
    // same way.
    if (text == nullptr) return read;
    const std::string_view now(text);
    // The text has 19 characters: yymmdd, then hours, minutes, seconds and milliseconds at 7, 10,
    // 13 and 16. The single characters between the fields are not examined.
    const int hours = digits(now, 7, 2), minutes = digits(now, 10, 2), seconds = digits(now, 13, 2),
              ms = digits(now, 16, 3);
    if (now.size() != 19 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 ||
        seconds > 59 || ms < 0) {
      return read;
    }
    read.day = parse_day_code(now.substr(0, 6));
    // 23:59:59 and 500 ms become 86,399,500.
    read.ms_of_day = ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms;
    read.started_ms = monotonic_ms();
    return read;
  }();
  return clock;
}

}  // namespace

Now pc_now() {
  const TestClock& clock = test_clock();
  Now now;
  if (clock.day) {
    int64_t ms = clock.ms_of_day + (monotonic_ms() - clock.started_ms);
    std::optional<CalendarDay> day = clock.day;
    // Carries the time past midnight: one second after 23:59:59.500 it is the next day at 500 ms.
    // The loop also stops once the calendar has no next day, and the day code is then empty.
    for (; ms >= kMsPerDay && day; ms -= kMsPerDay)
      day = next_day(*day);
    now.day_code = day ? day_code_of(*day) : "";
    now.ms_of_day = static_cast<int32_t>(ms);
    return now;
  }
  const LocalTime time = local_time();
  now.day_code = day_code_of(CalendarDay{time.year, time.month, time.day});
  now.ms_of_day = time.ms_of_day;
  return now;
}

std::optional<int32_t> day_number_of(std::string_view day_code) {
  const std::optional<CalendarDay> day = parse_day_code(day_code);
  if (!day) return std::nullopt;
  return day_number(*day);
}

std::optional<std::string> next_day_code(std::string_view day_code) {
  const std::optional<CalendarDay> day = parse_day_code(day_code);
  // An invalid code and the calendar's last day both end as an empty `next`, so one test covers
  // the two.
  const std::optional<CalendarDay> next = day ? next_day(*day) : std::nullopt;
  if (!next) return std::nullopt;
  return day_code_of(*next);
}
