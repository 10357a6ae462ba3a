// Copyright 2026 The gap_report authors.

#include "outputs/metrics_text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Checks the text format of the metrics from its whole shape down to single values: headings and
// samples, escaping, plain numbers, and milliseconds told as seconds. MetricsText collects the
// text in the order of the calls, so a family has to be announced before its samples. Values reach
// it as finished text, which metric_number() and metric_seconds() produce.
TEST(MetricsText, WritesAFamilysHeadingThenItsSamples) {
  MetricsText text;
  text.family("gap_report_lines_total", "counter", "Lines read.");
  text.sample("gap_report_lines_total", {{"log", "a.log"}, {"day", "261221"}}, "17");
  // A second set of labels follows the first within the same braces, so labels shared by many
  // samples can be kept apart from those of one.
  text.sample("gap_report_lines_total", {{"log", "a.log"}}, {{"unit", "MOTOR"}}, "8");
  text.family("gap_report_up", "gauge", "Up.");
  // Without labels the braces are left out too.
  text.sample("gap_report_up", {}, "1");
  EXPECT_EQ(text.text(),
            "# HELP gap_report_lines_total Lines read.\n"
            "# TYPE gap_report_lines_total counter\n"
            "gap_report_lines_total{log=\"a.log\",day=\"261221\"} 17\n"
            "gap_report_lines_total{log=\"a.log\",unit=\"MOTOR\"} 8\n"
            "# HELP gap_report_up Up.\n"
            "# TYPE gap_report_up gauge\n"
            "gap_report_up 1\n");
}

// Bytes that are not valid UTF-8 are replaced one by one: the two bytes of a cut character give
// two U+FFFD, the three of a surrogate give three.
TEST(MetricsText, EscapesLabelValuesAndHelpAsTheFormatSays) {
  const struct {
    const char* value;
    const char* escaped;
  } cases[] = {
      {"plain", "plain"},
      {"C:\\Log\\a.log", "C:\\\\Log\\\\a.log"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"two\nlines", "two\\nlines"},
      {"\\\"\n", "\\\\\\\"\\n"},
      {"tab\tand\rreturn", "tab\tand\rreturn"},                  // only the three are escaped
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 stays
      {"caf\xE9", "caf\xEF\xBF\xBD"},                            // a stray byte becomes U+FFFD
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form too
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escaped_label_value(c.value), c.escaped) << c.value;

  MetricsText text;
  // Help text escapes the backslash and the line break but keeps its quotes, unlike a label value.
  text.family("m", "gauge", "a \"quoted\" \\ help\non two lines");
  EXPECT_EQ(text.text(),
            "# HELP m a \"quoted\" \\\\ help\\non two lines\n"
            "# TYPE m gauge\n");
}

TEST(MetricsText, WritesNumbersAsGoReadsThemBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {30, "30"},
      {1797835500, "1797835500"},
      {0.5, "0.5"},
      {2559.954, "2559.954"},
      {1e300, "1e+300"},
      {-2.25, "-2.25"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
      {std::nan(""), "NaN"},
  };
  // Comparing texts lets NaN be checked as well, which as a number equals nothing, itself
  // included.
  for (const auto& c : cases)
    EXPECT_EQ(metric_number(c.value), c.text) << c.value;
  // A threshold is a float: its shortest text, not the double's.
  EXPECT_EQ(metric_number(0.1f), "0.1");
  EXPECT_EQ(metric_number(2.5f), "2.5");
  // 16777217 is 2^24 + 1, which a float cannot hold; the literal is already 16777216 before the
  // call.
  EXPECT_EQ(metric_number(16777217.0f), "16777216");
}

// Zeros at the end are dropped, so 32250 gives 32.25 and 30000 gives 30. The last case has 19
// digits, more than a double can carry exactly.
TEST(MetricsText, WritesMillisecondsAsExactSeconds) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1, "0.001"},
      {30000, "30"},
      {32250, "32.25"},
      {2559954, "2559.954"},
      {-1500, "-1.5"},
      {1797835500500, "1797835500.5"},
      {INT64_MIN, "-9223372036854775.808"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(metric_seconds(c.ms), c.text) << c.ms;
}

}  // namespace
