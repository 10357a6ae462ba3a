// Copyright 2026 The gap_report authors.
//
// --metrics FILE: the metrics (day_metrics.h) written beside FILE's name,
// then renamed over it, so that a textfile collector never reads half a
// file: by a run at its end, and by --watch as the log goes on.

#ifndef GAP_REPORT_OUTPUTS_METRICS_FILE_H_
#define GAP_REPORT_OUTPUTS_METRICS_FILE_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "outputs/day_metrics.h"

/// Writes the metrics of `days` into `path`; false, with the file as it was,
/// when that failed.
bool write_metrics_file(const std::string& path, const std::vector<DayMetrics>& days,
                        float threshold_seconds);

/// The metrics file of a watch: rewritten when a figure changes, and at
/// least every kRefreshMs while nothing does, so that a silence going on
/// grows on the dashboards.
class LiveMetrics {
 public:
  static constexpr int64_t kRefreshMs = 5000;

  LiveMetrics(std::string path, float threshold_seconds)
      : path_(std::move(path)), threshold_seconds_(threshold_seconds) {}

  /// The FILE the metrics go to.
  const std::string& path() const { return path_; }

  /// Whether `day`, at `now_ms` on the monotonic clock, is to be written:
  /// nothing written yet, a figure changed, or kRefreshMs gone by.
  bool due(const DayMetrics& day, int64_t now_ms) const;
  /// Writes `day`; false when that failed and the write before had not, so
  /// that a failure is told once (it is tried again at the next due()).
  bool write(const DayMetrics& day, int64_t now_ms);

 private:
  std::string path_;
  float threshold_seconds_;
  bool written_ = false;
  bool failed_ = false;
  int64_t written_ms_ = 0;
  DayMetrics last_;
};

#endif  // GAP_REPORT_OUTPUTS_METRICS_FILE_H_
