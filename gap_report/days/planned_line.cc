// Copyright 2026 The gap_report authors.

#include "days/planned_line.h"

#include <string>

#include "days/calendar.h"
#include "scan/milliseconds.h"

namespace {

// Quoted by the message read_span() returns, so it has to change together with the forms parsed
// there.
constexpr const char kSpanExpected[] = "HH:MM-HH:MM, 'all day' or HH:MM-YYYY-MM-DD HH:MM";

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The result is a view into the same characters, not a copy: read_span() compares its size and
// subtracts its data pointer.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// The text up to the first blank.
std::string_view first_word(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && !is_blank(text[end]))
    ++end;
  return text.substr(0, end);
}

// ASCII letters only, whatever the locale; other bytes come back unchanged.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is folded, so `lower_case` must already be in lower case.
bool same_letters(std::string_view text, std::string_view lower_case) {
  if (text.size() != lower_case.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (lower(text[i]) != lower_case[i]) return false;
  return true;
}

// Takes `count` digits from the front of `*text` into `*number`.
bool take_digits(std::string_view* text, size_t count, int* number) {
  // On failure `*text` stays as it was, but `*number` may hold the digits before the bad one.
  if (text->size() < count) return false;
  *number = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = (*text)[i];
    if (c < '0' || c > '9') return false;
    *number = *number * 10 + (c - '0');
  }
  text->remove_prefix(count);
  return true;
}

bool take_char(std::string_view* text, char c) {
  if (text->empty() || text->front() != c) return false;
  text->remove_prefix(1);
  return true;
}

// HH:MM from the front of `*text`, 00:00 to 24:00, in milliseconds.
bool take_time(std::string_view* text, int32_t* ms) {
  int hours = 0, minutes = 0;
  // Both numbers need two digits: 8:00 fails, as its second character is no digit.
  if (!take_digits(text, 2, &hours) || !take_char(text, ':') || !take_digits(text, 2, &minutes))
    return false;
  // 24:00 passes and gives 86400000, 24:01 does not. Refusing 24:00 as a start is left to
  // read_span().
  if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0)) return false;
  *ms = hours * kMsPerHour + minutes * kMsPerMinute;
  return true;
}

// YYYY-MM-DD from the front of `*text`, a date of 2000 to 2099 that exists.
bool take_date(std::string_view* text, int32_t* date) {
  CalendarDay day;
  if (!take_digits(text, 4, &day.year) || !take_char(text, '-') ||
      !take_digits(text, 2, &day.month) || !take_char(text, '-') || !take_digits(text, 2, &day.day))
    return false;
  // The month's range is tested before days_in_month() is called, so that it is asked only about
  // months 1 to 12.
  if (day.year < 2000 || day.year > 2099 || day.month < 1 || day.month > 12 || day.day < 1 ||
      day.day > days_in_month(day.year, day.month))
    return false;
  *date = day_number(day);
  return true;
}

// Works on its own copy of the view, so the caller's text is not consumed. Four digits and a dash
// are enough to choose the date form: 2026-13-01 then gets the message about dates, not the one
// about weekdays.
bool is_date_start(std::string_view text) {
  int year = 0;
  return take_digits(&text, 4, &year) && take_char(&text, '-');
}

constexpr std::string_view kWeekdayNames[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

// The weekday named `name` (any case), from 0 Monday; -1 for none.
int weekday_of(std::string_view name) {
  for (int day = 0; day < 7; ++day)
    if (same_letters(name, kWeekdayNames[day])) return day;
  return -1;
}

// The days of a list of weekdays and ranges of them, mon-fri,sun; 0 if it
// is not one. A range may run over the week's end: fri-mon.
uint8_t weekdays_of(std::string_view list) {
  uint8_t days = 0;
  while (true) {
    const size_t comma = list.find(',');
    // Without a comma `comma` is npos, and the item is the whole rest of the list.
    const std::string_view item = list.substr(0, comma);
    const size_t dash = item.find('-');
    const int first = weekday_of(item.substr(0, dash));
    const int last = dash == std::string_view::npos ? first : weekday_of(item.substr(dash + 1));
    // An empty item names no weekday, so 'mon,,fri' and a comma at the end refuse the whole list.
    // A list that parses sets at least one bit, which leaves 0 free to mean failure.
    if (first < 0 || last < 0) return 0;
    // Sets the bit before testing for the end, so a single day sets one bit. fri-mon goes through
    // 4, 5, 6 and 0, giving 16 + 32 + 64 + 1 = 113.
    for (int day = first;; day = (day + 1) % 7) {
      days = static_cast<uint8_t>(days | 1u << day);
      if (day == last) break;
    }
    if (comma == std::string_view::npos) return days;
    list.remove_prefix(comma + 1);
  }
}

// Reads the days a period is on; an error's text otherwise.
std::string read_days(std::string_view word, PlannedPeriod* period) {
  if (same_letters(word, "daily")) {
    period->days = PlannedPeriod::Days::kDaily;
    return {};
  }
  if (is_date_start(word)) {
    std::string_view date = word;
    period->days = PlannedPeriod::Days::kDate;
    // The word must be used up: 2026-12-24x is refused though it starts with a date.
    if (take_date(&date, &period->date) && date.empty()) return {};
    return "expected a date of 2000 to 2099 that exists, YYYY-MM-DD, found '" + std::string(word) +
           "'";
  }
  period->days = PlannedPeriod::Days::kWeekdays;
  period->weekdays = weekdays_of(word);
  if (period->weekdays != 0) return {};
  return "expected 'daily', weekdays (mon to sun, mon-fri, sat,sun) or a date YYYY-MM-DD, found '" +
         std::string(word) + "'";
}

// Reads the span from the front of `*text`; an error's text otherwise.
std::string read_span(std::string_view days_word, std::string_view* text, PlannedPeriod* period) {
  // Parsing moves this copy; `*text` moves on only when the whole span has been read.
  std::string_view rest = *text;
  const std::string_view found = first_word(rest);
  const std::string bad_span = "expected " + std::string(kSpanExpected) + " after '" +
                               std::string(days_word) + "'" +
                               (found.empty() ? "" : ", found '" + std::string(found) + "'");
  if (same_letters(found, "all")) {
    rest.remove_prefix(found.size());
    rest = trimmed(rest);
    if (!same_letters(first_word(rest), "day")) return bad_span;
    period->start_ms = 0;
    period->length_ms = kMsPerDay;
    *text = rest.substr(3);
    return {};
  }
  int32_t start = 0;
  int32_t end = 0;
  if (!take_time(&rest, &start) || !take_char(&rest, '-')) return bad_span;
  // Keeps start_ms below kMsPerDay, as PlannedPeriod promises.
  if (start == kMsPerDay)
    return "expected a start of 00:00 to 23:59, found '" + std::string(found) + "'";
  period->start_ms = start;
  if (is_date_start(rest)) {
    int32_t end_date = 0;
    if (!take_date(&rest, &end_date)) return bad_span;
    const std::string_view time_part = trimmed(rest);
    // An unchanged size means no blank stood between the end's date and its time, or that nothing
    // follows the date.
    if (time_part.size() == rest.size()) return bad_span;
    rest = time_part;
    if (!take_time(&rest, &end)) return bad_span;
    // `found` stops at the first blank and so lacks the end's time. Both views point into the same
    // line, so the distance between them is the length of the full span.
    const std::string span(found.data(), static_cast<size_t>(rest.data() - found.data()));
    // The length below is counted from period->date, which read_days() sets only for a date.
    if (period->days != PlannedPeriod::Days::kDate)
      return "expected a date, not '" + std::string(days_word) +
             "', before a span that ends on another date, found '" + span + "'";
    // For 2027-01-04 08:00-2027-01-05 06:00 this is 86400000 + 21600000 - 28800000 = 79200000, 22
    // hours. An end before the start does not wrap into the next day here; it is refused.
    period->length_ms = (int64_t{end_date} - period->date) * kMsPerDay + end - start;
    if (period->length_ms <= 0) return "expected an end after the start, found '" + span + "'";
  } else {
    if (!take_time(&rest, &end)) return bad_span;
    if (end == start)
      return "expected an end other than the start, found '" + std::string(found) + "'";
    // 22:00-06:00 wraps: 86400000 - 79200000 + 21600000 = 28800000, 8 hours. The result never
    // exceeds a day, which for_each_time() in planned_schedule.cc depends on.
    period->length_ms = end > start ? end - start : kMsPerDay - start + end;
  }
  *text = rest;
  return {};
}

}  // namespace

std::string_view planned_line_text(std::string_view line) {
  return trimmed(line.substr(0, line.find('#')));
}

// The days are read first because read_span() looks at period->days and period->date. After an
// error `*period` may be partly filled.
std::string read_planned_period(std::string_view line, PlannedPeriod* period) {
  const std::string_view days_word = first_word(line);
  std::string error = read_days(days_word, period);
  if (!error.empty()) return error;
  std::string_view rest = trimmed(line.substr(days_word.size()));
  const std::string_view span_start = rest;
  error = read_span(days_word, &rest, period);
  if (!error.empty()) return error;
  // `rest` now starts right behind the span, so 12:00-12:45lunch is refused here rather than read
  // as a span with a label.
  if (!rest.empty() && !is_blank(rest.front())) {
    const std::string span(span_start.data(), static_cast<size_t>(rest.data() - span_start.data()));
    return "expected a blank after '" + span + "', found '" + std::string(first_word(rest)) + "'";
  }
  period->label = std::string(trimmed(rest));
  return {};
}
