// Copyright 2026 The gap_report authors.

#include "outputs/metrics_file.h"

#include "platform/platform.h"

// Writes the metrics through a WholeFileWriter, committing only after opening and writing have
// succeeded. LiveMetrics::due() compares a day with what write() kept of the last attempt, which
// it keeps even when that attempt failed.
bool write_metrics_file(const std::string& path, const std::vector<DayMetrics>& days,
                        float threshold_seconds) {
  WholeFileWriter file;
  return file.open(path) && file.write(metrics_text(days, threshold_seconds)) && file.commit();
}

bool LiveMetrics::due(const DayMetrics& day, int64_t now_ms) const {
  if (!written_ || failed_ || now_ms - written_ms_ >= kRefreshMs) return true;
  // Only the start or end of an ongoing silence counts as a change; its growing length waits for
  // kRefreshMs.
  const auto ongoing = [](const DayMetrics& metrics) { return metrics.ongoing_ms.value_or(0) > 0; };
  return day.log != last_.log || day.down_reason != last_.down_reason ||
         day.figures.lines != last_.figures.lines || ongoing(day) != ongoing(last_);
}

bool LiveMetrics::write(const DayMetrics& day, int64_t now_ms) {
  written_ = true;
  written_ms_ = now_ms;
  last_ = day;
  const bool failed_before = failed_;
  failed_ = !write_metrics_file(path_, {day}, threshold_seconds_);
  return !failed_ || failed_before;
}
