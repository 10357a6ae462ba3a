// Copyright 2026 The gap_report authors.

#include "outputs/check_line.h"

#include <algorithm>
#include <cstdio>

#include "outputs/number_text.h"
#include "scan/gap_rule.h"

namespace {

constexpr const char* kWords[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

/// A length in seconds for the performance data: "40.000s", "0s".
std::string seconds_value(int64_t ms) {
  if (ms == 0) return "0s";
  char text[40];
  std::snprintf(text, sizeof text, "%s%lld.%03llds", ms < 0 ? "-" : "",
                static_cast<long long>((ms < 0 ? -ms : ms) / 1000),
                static_cast<long long>((ms < 0 ? -ms : ms) % 1000));
  return text;
}

/// A threshold as it is read: "30", "2.5", "0.001".
std::string threshold_value(float seconds) {
  char text[40];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

std::string perfdata(std::string_view label, const std::string& value, const std::string& warn,
                     const std::string& crit) {
  return std::string(label) + "=" + value + ";" + warn + ";" + crit + ";0";
}

int64_t ongoing_or_zero(const CheckFigures& figures) {
  return std::max<int64_t>(figures.ongoing_ms.value_or(0), 0);
}

}  // namespace

CheckStatus check_status(const CheckFigures& figures, const CheckLimits& limits) {
  // Every silence the scan reported lies above THRESHOLD; the ongoing one
  // counts once it does too.
  const int64_t ongoing_ms = ongoing_or_zero(figures);
  const bool ongoing_counts = GapRule(limits.warning_seconds).is_above(ongoing_ms);
  if (figures.summary.silences() == 0 && !ongoing_counts) return kCheckOk;
  const int64_t worst =
      std::max<int64_t>(figures.summary.silences() > 0 ? figures.summary.longest_ms() : 0,
                        ongoing_counts ? ongoing_ms : 0);
  if (limits.critical_seconds && GapRule(*limits.critical_seconds).is_above(worst))
    return kCheckCritical;
  return kCheckWarning;
}

std::string check_line(const CheckFigures& figures, const CheckLimits& limits) {
  const DaySummary& summary = figures.summary;
  const int64_t ongoing_ms = ongoing_or_zero(figures);
  std::string text;
  if (summary.silences() > 0) {
    text = "longest silence " + format_gap(summary.longest_ms()) + ", " +
           format_stamp(summary.longest_start_ms()) + " to " +
           format_stamp(summary.longest_end_ms());
  }
  if (GapRule(limits.warning_seconds).is_above(ongoing_ms)) {
    if (!text.empty()) text += "; ";
    text += "silent since " + format_stamp(summary.last_ms()) + ", " + format_gap(ongoing_ms) +
            " so far";
  }
  if (text.empty()) text = "no silence above " + threshold_value(limits.warning_seconds) + "s";
  text += " (" + std::to_string(summary.lines()) + (summary.lines() == 1 ? " line)" : " lines)");

  const std::string warn = threshold_value(limits.warning_seconds);
  const std::string crit =
      limits.critical_seconds ? threshold_value(*limits.critical_seconds) : std::string();
  return std::string("SILENCE ") + kWords[check_status(figures, limits)] + " - " + text + " | " +
         perfdata("longest", seconds_value(summary.longest_ms()), warn, crit) + " " +
         perfdata("ongoing", seconds_value(ongoing_ms), warn, crit) + " " +
         perfdata("silences", std::to_string(summary.silences()), "", "") + " " +
         perfdata("lines", std::to_string(summary.lines()), "", "") + "\n";
}

std::string unknown_check_line(std::string_view why) {
  return "SILENCE UNKNOWN - " + std::string(why) + "\n";
}
