// Copyright 2026 The gap_report authors.
//
// Prometheus' text exposition format, version 0.0.4: for each metric family
// a "# HELP" and a "# TYPE" line, then its samples, one a line:
//
//   # HELP gap_report_lines_total Lines read.
//   # TYPE gap_report_lines_total counter
//   gap_report_lines_total{log="./Log/Log[261221]/EQP_LOG261221.log",day="261221"} 1520
//
// UTF-8 throughout, lines ended by a line feed. A label's value escapes the
// backslash, the double quote and the line feed; a help text the backslash
// and the line feed.

#ifndef GAP_REPORT_OUTPUTS_METRICS_TEXT_H_
#define GAP_REPORT_OUTPUTS_METRICS_TEXT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// One label of a sample: its name (letters, digits and underscores) and its
/// value, which may hold any bytes.
struct MetricLabel {
  std::string_view name;
  std::string_view value;
};

/// The text of the metrics, built family by family. The samples of a family
/// follow its heading, before the next family's.
class MetricsText {
 public:
  /// Starts the family `name` of `type` ("counter", "gauge").
  void family(std::string_view name, std::string_view type, std::string_view help);
  /// One sample of the family last started; `value` as metric_number() and
  /// metric_seconds() write it.
  void sample(std::string_view name, std::initializer_list<MetricLabel> labels,
              std::string_view value);
  /// The same, with `more` after `labels` (a series' own labels after the
  /// ones its family's series share).
  void sample(std::string_view name, std::initializer_list<MetricLabel> labels,
              std::initializer_list<MetricLabel> more, std::string_view value);

  const std::string& text() const { return text_; }

 private:
  void append_labels(std::initializer_list<MetricLabel> labels, bool* first);

  std::string text_;
};

/// `value` as the format writes a number: a whole number as its digits,
/// else the shortest decimal that reads back as the same double; "NaN",
/// "+Inf" or "-Inf".
std::string metric_number(double value);
/// The same for a single-precision `value`: the shortest decimal that reads
/// back as the same float (0.1f as "0.1").
std::string metric_number(float value);
/// A count of milliseconds as seconds, exactly: 32250 as "32.25".
std::string metric_seconds(int64_t ms);
/// `value` as a label's value holds it between its double quotes: escaped,
/// and in UTF-8, a byte that is not part of a UTF-8 character replaced by
/// U+FFFD.
std::string escaped_label_value(std::string_view value);

#endif  // GAP_REPORT_OUTPUTS_METRICS_TEXT_H_
