// Copyright 2026 The gap_report authors.

#include "outputs/day_metrics.h"

#include <algorithm>
#include <ctime>
#include <functional>

#include "outputs/metrics_text.h"
#include "outputs/windows_1252.h"
#include "scan/per_unit_state.h"
#include "scan/unit_table.h"

namespace {

/// The stamp `ms` of `date` on the PC's clock, as a Unix time in
/// milliseconds; nothing where the C library cannot tell.
std::optional<int64_t> unix_time_ms(const CalendarDay& date, int32_t ms) {
  // Whole seconds rounded down, so that the milliseconds are never negative.
  const int64_t seconds = ms >= 0 ? ms / 1000 : -((-int64_t{ms} + 999) / 1000);
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_sec = static_cast<int>(seconds);  // mktime() carries it into the day
  local.tm_isdst = -1;                       // the time zone's rule for that date
  const std::time_t time = std::mktime(&local);
  // mktime() reports failure as -1, which is also the last second before 1970; that second is
  // given up along with the failures.
  if (time == static_cast<std::time_t>(-1)) return std::nullopt;
  // The remainder is 0 to 999 even before midnight: a stamp of -1 gives seconds of -1 and adds 999
  // ms.
  return int64_t{time} * 1000 + (ms - seconds * 1000);
}

/// The labels that every series of a day has.
struct DayLabels {
  const DayMetrics& day;
  MetricLabel log() const { return {"log", day.log}; }
  MetricLabel day_code() const { return {"day", day.day}; }
};

using DayWriter = std::function<void(const DayMetrics&, MetricsText*)>;

/// A family and its series of every day, each as `write_day` writes them.
void write_family(const std::vector<DayMetrics>& days, const char* name, const char* type,
                  const char* help, MetricsText* text, const DayWriter& write_day) {
  // The text format wants a family's series together under one header, so the days are looped
  // within each family and not the other way round.
  text->family(name, type, help);
  for (const DayMetrics& day : days)
    write_day(day, text);
}

/// A family of the lines' figures: the day's, or with --per-unit each unit's.
void write_figures(const std::vector<DayMetrics>& days, const char* name, const char* type,
                   const char* help, MetricsText* text,
                   const std::function<std::string(const LineFigures&)>& value) {
  write_family(days, name, type, help, text, [&](const DayMetrics& day, MetricsText* out) {
    // A log without figures gets no series here rather than zeros, which would read as a day
    // without lines.
    if (!day.has_figures) return;
    const DayLabels labels{day};
    // A day per unit writes its units' series only, without the day's total, so that a sum over
    // the units does not count the lines twice.
    if (!day.per_unit) {
      out->sample(name, {labels.log(), labels.day_code()}, value(day.figures));
      return;
    }
    for (const UnitFigures& unit : day.units)
      out->sample(name, {labels.log(), labels.day_code()}, {{"unit", unit.name}},
                  value(unit.figures));
  });
}

}  // namespace

LineFigures LineFigures::of(const DaySummary& summary) {
  // The values are matched to the fields by position, so their order has to follow the declaration
  // in LineFigures; two counts swapped would still compile.
  return {summary.lines(), summary.silences(), summary.silent_ms(), summary.longest_ms()};
}

void LineFigures::add(const LineFigures& other) {
  lines += other.lines;
  silences += other.silences;
  silent_ms += other.silent_ms;
  // The longest is a maximum where the others are sums: silences of 40 s and 60 s make 100 s
  // silent and a longest of 60 s.
  longest_ms = std::max(longest_ms, other.longest_ms);
}

DayMetrics DayMetrics::of(const DayLog& log, const DaySummary& summary) {
  // An empty reason is what marks the log as read: metrics_text() writes gap_report_up as 1 for
  // it.
  DayMetrics day = unread(log, {});
  day.has_figures = true;
  day.figures = LineFigures::of(summary);
  // A log without any stamp leaves last_stamp_ms empty, and so gets no timestamp series instead of
  // a made-up time.
  if (summary.has_stamps()) day.last_stamp_ms = summary.last_ms();
  return day;
}

DayMetrics DayMetrics::unread(const DayLog& log, std::string_view reason) {
  DayMetrics day;
  day.log = log.path;
  day.day = log.day_code;
  day.date = log.date;
  // Only a view is kept, so the reason's text has to outlive the DayMetrics, as the string
  // constants of the header do.
  day.down_reason = reason;
  return day;
}

std::vector<UnitFigures> unit_series_of(const PerUnitState& units) {
  std::vector<uint32_t> numbers;
  for (uint32_t unit = 0; unit < units.units().size(); ++unit)
    numbers.push_back(unit);
  // The loop over the table's own numbers does not reach kOtherUnits; without this its lines would
  // be missing from the series.
  numbers.push_back(UnitTable::kOtherUnits);
  const auto lines = [&](uint32_t unit) { return units.record(unit).summary.lines(); };
  // Units without lines go before the cut is made, so they neither take up a series nor bring
  // about an "(other)" that sums nothing.
  numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                               [&](uint32_t unit) { return lines(unit) == 0; }),
                numbers.end());
  const size_t own = std::min(numbers.size(), kMaxUnitSeries);
  // Only the first `own` numbers are put in order; the rest are merely added up, so theirs does
  // not matter. Equal line counts fall back on the lower number, which keeps the choice the same
  // from run to run: lines of 5, 9 and 5 give units 1, 0, 2.
  std::partial_sort(
      numbers.begin(), numbers.begin() + own, numbers.end(),
      [&](uint32_t a, uint32_t b) { return lines(a) != lines(b) ? lines(a) > lines(b) : a < b; });
  std::vector<UnitFigures> series;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const LineFigures figures = LineFigures::of(units.record(numbers[i]).summary);
    // Opened once, at the first unit past the cut, so that series.back() is the shared entry from
    // here on. 53 units with lines give 50 series of their own and a 51st that sums three; 50 or
    // fewer give no "(other)".
    if (i == own) series.push_back({std::string(kOtherUnitSeries), {}});
    if (i >= own) {
      series.back().figures.add(figures);
      continue;
    }
    UnitFigures unit;
    append_windows_1252_as_utf8(shown_unit_name(units.units().name(numbers[i])), &unit.name);
    unit.figures = figures;
    series.push_back(std::move(unit));
  }
  return series;
}

std::string metrics_text(const std::vector<DayMetrics>& days, float threshold_seconds) {
  MetricsText text;
  write_family(days, "gap_report_up", "gauge",
               "1 when the log could be read, 0 when not, with the reason.", &text,
               [](const DayMetrics& day, MetricsText* out) {
                 const DayLabels labels{day};
                 if (day.down_reason.empty()) {
                   out->sample("gap_report_up", {labels.log(), labels.day_code()}, "1");
                 } else {
                   // The extra label makes this a different series from the one with value 1, so a
                   // log that turns readable changes series and not just value.
                   out->sample("gap_report_up", {labels.log(), labels.day_code()},
                               {{"reason", day.down_reason}}, "0");
                 }
               });
  const std::string threshold = metric_number(threshold_seconds);
  write_family(
      days, "gap_report_threshold_seconds", "gauge",
      "The threshold a silence must exceed to be counted.", &text,
      [&](const DayMetrics& day, MetricsText* out) {
        const DayLabels labels{day};
        // Written for logs that could not be read too, as the threshold does not depend on their
        // figures.
        out->sample("gap_report_threshold_seconds", {labels.log(), labels.day_code()}, threshold);
      });
  write_figures(days, "gap_report_lines_total", "counter", "Lines read from the log.", &text,
                [](const LineFigures& figures) { return std::to_string(figures.lines); });
  write_figures(days, "gap_report_silences_total", "counter", "Silences longer than the threshold.",
                &text, [](const LineFigures& figures) { return std::to_string(figures.silences); });
  write_figures(days, "gap_report_silent_seconds_total", "counter",
                "The length of the silences longer than the threshold, together.", &text,
                [](const LineFigures& figures) { return metric_seconds(figures.silent_ms); });
  write_figures(days, "gap_report_longest_silence_seconds", "gauge",
                "The longest silence longer than the threshold; 0 for none.", &text,
                [](const LineFigures& figures) { return metric_seconds(figures.longest_ms); });
  write_family(days, "gap_report_last_line_timestamp_seconds", "gauge",
               "The last line's stamp on the log's day, as a Unix time on the PC's clock.", &text,
               [](const DayMetrics& day, MetricsText* out) {
                 // A stamp counts from its day's midnight, so without a date it cannot be turned
                 // into a Unix time and the series is left out.
                 if (!day.last_stamp_ms || !day.date) return;
                 const std::optional<int64_t> time = unix_time_ms(*day.date, *day.last_stamp_ms);
                 if (!time) return;
                 const DayLabels labels{day};
                 out->sample("gap_report_last_line_timestamp_seconds",
                             {labels.log(), labels.day_code()}, metric_seconds(*time));
               });
  // The family, header included, appears only if some day has ongoing_ms set. A value of 0 counts
  // as set and is written as 0; a day without one is skipped below.
  const bool watched = std::any_of(
      days.begin(), days.end(), [](const DayMetrics& day) { return day.ongoing_ms.has_value(); });
  if (watched) {
    write_family(days, "gap_report_silence_ongoing_seconds", "gauge",
                 "How long the silence going on has lasted, once longer than the threshold; "
                 "0 while lines come.",
                 &text, [](const DayMetrics& day, MetricsText* out) {
                   if (!day.ongoing_ms) return;
                   const DayLabels labels{day};
                   out->sample("gap_report_silence_ongoing_seconds",
                               {labels.log(), labels.day_code()}, metric_seconds(*day.ongoing_ms));
                 });
  }
  return text.text();
}
