// Copyright 2026 The gap_report authors.

#include "live_clock.h"

#include <cstdio>
#include <cstdlib>

#include "byte_class.h"
#include "live_platform.h"

namespace {

// Turns calendar dates into running day numbers and back, so that stepping to the next day or past
// midnight is plain addition. The current date and time come from the platform's local time or,
// when the test variable holds a valid moment, from that moment plus the monotonic time elapsed
// since it was first read. Both ways end in the same yymmdd formatting. Input that does not parse
// comes back as an empty optional or string.
constexpr int32_t kDayMs = 24 * 60 * 60 * 1000;

bool is_leap(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table, so it must be 1 to 12; day_number() tests that before it asks.
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

/// The digits of `text` from `at` on, `count` of them, or -1.
int digits(std::string_view text, size_t at, size_t count) {
  if (text.size() < at + count) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!is_digit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string day_code_of(int year, int month, int day) {
  char code[40];
  std::snprintf(code, sizeof code, "%02d%02d%02d", year % 100, month, day);
  return code;
}

/// GAP_REPORT_TEST_NOW read once: the day number and time it names, and the
/// monotonic clock's reading then.
struct TestClock {
  bool set = false;
  int64_t day = 0;
  int32_t ms_of_day = 0;
  int64_t started_ms = 0;
};

const TestClock& test_clock() {
  // Set up on the first call and shared by later ones, so the starting reading stays fixed while
  // time runs on.
  static const TestClock clock = [] {
    TestClock read;
    const char* text = std::getenv("GAP_REPORT_TEST_NOW");
    if (text == nullptr) return read;
    const std::string_view now(text);
    const std::optional<int64_t> day = day_number(now.substr(0, 6));
    const int hours = digits(now, 7, 2), minutes = digits(now, 10, 2), seconds = digits(now, 13, 2),
              ms = digits(now, 16, 3);
    // Three digits cannot exceed 999, so the milliseconds need only the test for -1.
    if (!day || now.size() != 19 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 ||
        seconds < 0 || seconds > 59 || ms < 0) {
      return read;
    }
    read.set = true;
    read.day = *day;
    read.ms_of_day = ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms;
    read.started_ms = monotonic_ms();
    return read;
  }();
  return clock;
}

/// The yymmdd code of day number `number`.
std::string day_code_of_number(int64_t number) {
  int year = 2000, month = 1;
  // Whole years come off first, then whole months: 59 stays in 2000, loses January's 31, and the
  // 28 left gives 000229.
  for (; number >= (is_leap(year) ? 366 : 365); ++year)
    number -= is_leap(year) ? 366 : 365;
  for (; number >= days_in_month(year, month); ++month)
    number -= days_in_month(year, month);
  return day_code_of(year, month, static_cast<int>(number) + 1);
}

}  // namespace

Now pc_now() {
  const TestClock& clock = test_clock();
  Now now;
  if (clock.set) {
    // From 23:59:59'500, one second on makes 86400500 ms: one day is added and 500 ms remain.
    const int64_t ms = clock.ms_of_day + (monotonic_ms() - clock.started_ms);
    now.day_code = day_code_of_number(clock.day + ms / kDayMs);
    now.ms_of_day = static_cast<int32_t>(ms % kDayMs);
    return now;
  }
  const LocalTime time = local_time();
  now.day_code = day_code_of(time.year, time.month, time.day);
  now.ms_of_day = time.ms_of_day;
  return now;
}

std::optional<int64_t> day_number(std::string_view day_code) {
  if (day_code.size() != 6) return std::nullopt;
  const int year = 2000 + digits(day_code, 0, 2), month = digits(day_code, 2, 2),
            day = digits(day_code, 4, 2);
  // A year that does not parse gives -1, so it becomes 1999 and is refused here.
  if (year < 2000 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
    return std::nullopt;
  int64_t number = day - 1;
  for (int y = 2000; y < year; ++y)
    number += is_leap(y) ? 366 : 365;
  for (int m = 1; m < month; ++m)
    number += days_in_month(year, m);
  return number;
}

std::optional<std::string> next_day_code(std::string_view day_code) {
  const std::optional<int64_t> number = day_number(day_code);
  // The day after 991231 falls in 2100, whose code 000101 would read back as 2000-01-01.
  if (!number || day_code == "991231") return std::nullopt;
  return day_code_of_number(*number + 1);
}

std::string day_of_log_path(std::string_view path) {
  constexpr std::string_view kPrefix = "EQP_LOG", kSuffix = ".log";
  const size_t name_size = kPrefix.size() + 6 + kSuffix.size();
  if (path.size() < name_size) return "";
  const std::string_view name = path.substr(path.size() - name_size);
  if (name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name_size - kSuffix.size()) != kSuffix)
    return "";
  const std::string_view day = name.substr(kPrefix.size(), 6);
  return digits(day, 0, 6) < 0 ? "" : std::string(day);
}
