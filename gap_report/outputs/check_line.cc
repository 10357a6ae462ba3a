// Copyright 2026 The gap_report authors.

#include "outputs/check_line.h"

#include <algorithm>

#include "outputs/number_text.h"
#include "outputs/planned_part.h"

namespace {

// Indexed by the CheckStatus value in check_line(), so the order here has to follow that enum's
// values.
constexpr const char* kWords[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

/// A length in seconds for the performance data: "40.000s", "0s".
std::string seconds_value(int64_t ms) {
  if (ms == 0) return "0s";
  return format_decimal(ms, 3) + "s";
}

// Fields are split by position, so an empty `warn` or `crit` still keeps its semicolon: a count of
// 12 lines gives "lines=12;;;0". The closing 0 is the smallest value the figure can take.
std::string perfdata(std::string_view label, const std::string& value, const std::string& warn,
                     const std::string& crit) {
  return std::string(label) + "=" + value + ";" + warn + ";" + crit + ";0";
}

/// The ongoing silence's length, and its unplanned part, which the ranges
/// measure.
int64_t ongoing_ms(const CheckFigures& figures) {
  // No ongoing silence and a negative length both come out as 0.
  return figures.ongoing ? std::max<int64_t>(figures.ongoing->ms, 0) : 0;
}
int64_t ongoing_unplanned_ms(const CheckFigures& figures) {
  // A silence of 90000 ms with 60000 ms planned leaves 30000; a planned part longer than the
  // silence gives 0, not a negative length.
  return figures.ongoing ? std::max<int64_t>(figures.ongoing->ms - figures.ongoing->planned_ms, 0)
                         : 0;
}
int64_t longest_unplanned_ms(const CheckFigures& figures) {
  return figures.longest ? figures.longest->unplanned_ms() : 0;
}

/// "; now in planned period lunch" where the ongoing silence is in one.
std::string planned_period_text(const CheckFigures& figures) {
  // A missing label means the silence is in no planned period, while an empty one means a period
  // without a name.
  if (!figures.ongoing || !figures.ongoing->period_label) return std::string();
  const std::string& label = *figures.ongoing->period_label;
  return label.empty() ? "; now in a planned period" : "; now in planned period " + label;
}

/// The text a monitoring engine shows: no '|', which would start the
/// performance data.
std::string without_bars(std::string text) {
  std::replace(text.begin(), text.end(), '|', '!');
  return text;
}

/// What the line says of the silences, before the lines' count.
std::string silences_text(const CheckFigures& figures, const CheckLimits& limits,
                          CheckStatus status) {
  // Dereferences `figures.longest` unchecked, so each caller below tests it first.
  const auto longest_text = [&figures] {
    const CheckSilence& longest = *figures.longest;
    return "longest silence " + format_gap(longest.ms) + planned_part_text(longest.planned_ms) +
           ", " + check_stamp(longest.start_ms) + " to " + check_stamp(longest.end_ms);
  };
  // With a plain upper limit, naming the limit says enough. For other ranges the longest silence
  // is shown instead, as "above" would not describe them.
  if (status == kCheckOk) {
    if (limits.warning.is_upper_limit())
      return "no silence above " + plain_decimal(limits.warning.end) + "s";
    return figures.longest ? longest_text() : "no silence";
  }
  std::string text;
  // Each silence is tested by itself, so one within the warning range is left out even when the
  // other alerts. When both alert, "; " joins them.
  if (figures.longest && limits.warning.alerts(longest_unplanned_ms(figures)))
    text = longest_text();
  if (figures.ongoing && limits.warning.alerts(ongoing_unplanned_ms(figures))) {
    if (!text.empty()) text += "; ";
    text += "silent since " + check_stamp(figures.ongoing->since_ms);
    if (figures.ongoing->days_before == 1) text += " the day before";
    text += ", " + format_gap(ongoing_ms(figures)) + " so far" +
            planned_part_text(figures.ongoing->planned_ms);
  }
  return text;
}

}  // namespace

CheckStatus check_status(const CheckFigures& figures, const CheckLimits& limits) {
  // The larger unplanned length decides: 30000 and 50000 are judged as 50000. Without silences, 0
  // is judged like any other length.
  const int64_t longest =
      std::max<int64_t>(longest_unplanned_ms(figures), ongoing_unplanned_ms(figures));
  // Critical is tested first, since a length may alert under both ranges.
  if (limits.critical && limits.critical->alerts(longest)) return kCheckCritical;
  return limits.warning.alerts(longest) ? kCheckWarning : kCheckOk;
}

std::string check_line(const CheckFigures& figures, const CheckLimits& limits) {
  const CheckStatus status = check_status(figures, limits);
  const std::string text = silences_text(figures, limits, status) + planned_period_text(figures) +
                           " (" + std::to_string(figures.lines) +
                           (figures.lines == 1 ? " line)" : " lines)");
  const std::string warn = limits.warning.text();
  const std::string crit = limits.critical ? limits.critical->text() : std::string();
  // Bars are replaced in the text alone, before the one bar that separates it from the performance
  // data. Period labels can therefore hold any character.
  return std::string("SILENCE ") + kWords[status] + " - " + without_bars(text) + " | " +
         perfdata("longest", seconds_value(longest_unplanned_ms(figures)), warn, crit) + " " +
         perfdata("ongoing", seconds_value(ongoing_unplanned_ms(figures)), warn, crit) + " " +
         perfdata("silences", std::to_string(figures.alerting_silences), "", "") + " " +
         perfdata("lines", std::to_string(figures.lines), "", "") + "\n";
}

std::string unknown_check_line(std::string_view why) {
  return "SILENCE UNKNOWN - " + without_bars(std::string(why)) + "\n";
}

// The apostrophe before the milliseconds becomes a point: 10:20:30'045 reads 10:20:30.045.
std::string check_stamp(int32_t stamp_ms) {
  std::string text = format_stamp(stamp_ms);
  std::replace(text.begin(), text.end(), '\'', '.');
  return text;
}
