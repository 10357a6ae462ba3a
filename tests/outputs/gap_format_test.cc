// Copyright 2026 The gap_report authors.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "outputs/gap_format.h"

namespace {

// Checks a gap's text on both sides of each change of unit, where 59999 ms is still seconds and
// 60000 becomes 1m00.000s, through the function that returns a string and the one that fills a
// buffer.
TEST(FormatGap, WritesSecondsMinutesAndHoursAtTheirBoundaries) {
  const struct {
    int64_t gap_ms;
    const char* text;
  } cases[] = {
      {0, "+0.000s"},
      {1, "+0.001s"},
      {999, "+0.999s"},
      {35201, "+35.201s"},
      {59999, "+59.999s"},
      {60000, "+1m00.000s"},
      {302310, "+5m02.310s"},
      {3599999, "+59m59.999s"},
      {3600000, "+1h00m00.000s"},
      {7502310, "+2h05m02.310s"},
      {86399999, "+23h59m59.999s"},
      {INT32_MAX, "+596h31m23.647s"},
      {-1500, "-1.500s"},
      {int64_t{INT32_MIN}, "-596h31m23.648s"},
      {INT64_MIN, "-2562047788015h12m55.808s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_gap(c.gap_ms), c.text) << c.gap_ms;
    char text[kMaxGapText];
    // The result of write_gap() marks where the text ends; no terminating zero is relied on.
    EXPECT_EQ(std::string(text, write_gap(c.gap_ms, text)), c.text) << c.gap_ms;
  }
}

}  // namespace
