// Copyright 2026 The gap_report authors.
//
// A day's figures as metrics for Prometheus (metrics_text.h), a set of
// series for each log a run reads, told apart by their labels `log` (the
// path as given) and `day` (yymmdd), and with --per-unit `unit`:
//
//   gap_report_up                          1 when the log was read, else 0
//                                          with a label `reason`
//   gap_report_threshold_seconds           the threshold in force
//   gap_report_lines_total                 lines read
//   gap_report_silences_total              silences above the threshold
//   gap_report_silent_seconds_total        their length together
//   gap_report_longest_silence_seconds     the longest of them
//   gap_report_last_line_timestamp_seconds the last stamp, as a Unix time
//   gap_report_silence_ongoing_seconds     --watch: the silence going on
//
// With --per-unit the lines and silences are a unit's, for the
// kMaxUnitSeries units with the most lines and unit="(other)" for the rest
// together, so that a log of many units cannot flood a Prometheus server.

#ifndef GAP_REPORT_OUTPUTS_DAY_METRICS_H_
#define GAP_REPORT_OUTPUTS_DAY_METRICS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "days/calendar.h"
#include "days/day_log.h"
#include "scan/day_summary.h"

class PerUnitState;

/// The lines and silences of a day, or of one of its units.
struct LineFigures {
  uint64_t lines = 0;
  uint64_t silences = 0;
  int64_t silent_ms = 0;
  int64_t longest_ms = 0;

  /// The figures of a summary.
  static LineFigures of(const DaySummary& summary);
  /// Adds `other`'s figures to these.
  void add(const LineFigures& other);
};

/// One unit's figures, named in UTF-8.
struct UnitFigures {
  std::string name;
  LineFigures figures;
};

/// Why a log's figures are missing or partial, as `reason` tells it.
inline constexpr std::string_view kLogNotOpened = "cannot_open";
inline constexpr std::string_view kLogNotRead = "cannot_read";
inline constexpr std::string_view kLogAwaited = "not_there_yet";

/// The figures of one log for its series.
struct DayMetrics {
  std::string log;  ///< the path as given
  std::string day;  ///< yymmdd, or empty
  std::optional<CalendarDay> date;
  /// Empty when the log was read; else why not (the figures are so far).
  std::string_view down_reason;
  /// Whether the log was opened: its lines have been counted.
  bool has_figures = false;
  LineFigures figures;
  /// The last line's stamp, when a line held one.
  std::optional<int32_t> last_stamp_ms;
  /// --watch: how long the silence going on has lasted, 0 for none.
  std::optional<int64_t> ongoing_ms;
  /// --per-unit: the units with the most lines, then "(other)".
  std::vector<UnitFigures> units;
  bool per_unit = false;

  /// A log's metrics with `summary`'s figures.
  static DayMetrics of(const DayLog& log, const DaySummary& summary);
  /// A log not read, for `reason`.
  static DayMetrics unread(const DayLog& log, std::string_view reason);
};

/// How many units have series of their own.
inline constexpr size_t kMaxUnitSeries = 50;
/// The name of the series of the other units together.
inline constexpr std::string_view kOtherUnitSeries = "(other)";

/// The units' figures for their series: the kMaxUnitSeries with the most
/// lines, in that order (the first to speak first among equals), then the
/// others together as kOtherUnitSeries, when there are any.
std::vector<UnitFigures> unit_series_of(const PerUnitState& units);

/// The metrics of `days`, in order, at `threshold_seconds`.
std::string metrics_text(const std::vector<DayMetrics>& days, float threshold_seconds);

#endif  // GAP_REPORT_OUTPUTS_DAY_METRICS_H_
