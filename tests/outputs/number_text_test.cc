// Copyright 2026 The gap_report authors.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "outputs/number_text.h"
#include "scan/milliseconds.h"

namespace {

// Checks the functions that turn numbers, gaps and times into text, mostly at the values where the
// number of digits or the unit changes and at the ends of the integer types. Some return a string;
// the write_ functions fill a buffer of the caller's, sized by a constant that goes with them, and
// their result marks the end of the text. The tests build a string from buffer and result, so both
// kinds are compared in the same way.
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
    // The longest text here is that of INT64_MIN, 25 characters with its sign.
    char text[kMaxGapText];
    EXPECT_EQ(std::string(text, write_gap(c.gap_ms, text)), c.text) << c.gap_ms;
  }
}

// The unplanned part is the gap less its planned time: 2083996 - 1500000 = 583996 ms, or
// 9m43.996s, with the whole gap in brackets. Without planned time the two are equal and the gap is
// written once.
TEST(WriteGapOfPlanned, WritesTheUnplannedPartAndTheWholeWhereTheyDiffer) {
  const struct {
    int64_t gap_ms;
    int64_t planned_ms;
    const char* text;
  } cases[] = {
      {2083996, 0, "+34m43.996s"},
      {2083996, 1500000, "+9m43.996s(+34m43.996s)"},
      {3600000, 3600000, "+0.000s(+1h00m00.000s)"},
      {2, 1, "+0.001s(+0.002s)"},
      {INT64_MIN, INT64_MIN + 1, "-0.001s(-2562047788015h12m55.808s)"},
  };
  for (const auto& c : cases) {
    char text[kMaxPlannedGapText];
    EXPECT_EQ(std::string(text, write_gap_of_planned(c.gap_ms, c.planned_ms, text)), c.text)
        << c.gap_ms << " " << c.planned_ms;
  }
}

// Hours do not wrap at midnight: a stamp a day or more on runs to 24:00 and beyond, and takes a
// third digit from 100 hours.
TEST(FormatStamp, WritesTheTimeAsTheLogDoes) {
  const struct {
    int32_t stamp_ms;
    const char* text;
  } cases[] = {
      {0, "00:00:00'000"},
      {1, "00:00:00'001"},
      {6 * 3600000 + 7 * 60000 + 13455, "06:07:13'455"},
      {kMsPerDay - 1, "23:59:59'999"},
      {kMsPerDay, "24:00:00'000"},
      {25 * 3600000 + 1, "25:00:00'001"},
      {100 * 3600000 - 1, "99:59:59'999"},
      {100 * 3600000, "100:00:00'000"},
      {-1000, "-00:00:01'000"},
      {INT32_MIN, "-596:31:23'648"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_stamp(c.stamp_ms), c.text);
}

// A time before midnight has to round down to the earlier day, not toward zero: -1 ms is the last
// millisecond of 30 November. The day is the first of a month, so these cases cross into the month
// before as well.
TEST(IsoDateTime, TellsAStampOnTheDayItFallsOn) {
  const CalendarDay day{2026, 12, 1};
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {
      {8 * 3600000 + 3 * 60000 + 10000, "2026-12-01T08:03:10.000"},
      {0, "2026-12-01T00:00:00.000"},
      {86399999, "2026-12-01T23:59:59.999"},
      {86400000, "2026-12-02T00:00:00.000"},
      {-1, "2026-11-30T23:59:59.999"},
      {-2 * 86400000 + 600000, "2026-11-29T00:10:00.000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(iso_date_time(day, c.ms), c.text);
}

TEST(Grouped, SetsThousandsApart) {
  const struct {
    uint64_t number;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {20812345, "20,812,345"},
               {UINT64_MAX, "18,446,744,073,709,551,615"}};
  for (const auto& c : cases)
    EXPECT_EQ(grouped(c.number), c.text);
}

// Each side of every power of ten and of 32 bits, as std::to_string()
// writes them, and padded with zeros to a width.
TEST(WriteDecimal, WritesEveryNumberOfDigits) {
  std::vector<uint64_t> values = {0, UINT32_MAX, uint64_t{UINT32_MAX} + 1, UINT64_MAX};
  // The limit keeps power * 10 from overflowing: the last power used is 10^18, and 10^19 still
  // fits in 64 bits.
  for (uint64_t power = 1; power <= UINT64_MAX / 10; power *= 10) {
    for (const uint64_t value : {power - 1, power, power + 1, power * 10 - 1})
      values.push_back(value);
  }
  for (const uint64_t value : values) {
    char text[kMaxDecimalDigits];
    EXPECT_EQ(std::string(text, write_decimal(value, 1, text)), std::to_string(value));
    const std::string digits = std::to_string(value);
    // The width is a minimum: 99 becomes 000099, while a number of seven digits is written whole.
    EXPECT_EQ(std::string(text, write_decimal(value, 6, text)),
              std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits);
  }
  for (const uint64_t value : values) {
    // Larger values have no signed counterpart, so only the unsigned check above applies to them.
    if (value > static_cast<uint64_t>(INT64_MAX)) continue;
    const auto number = static_cast<int64_t>(value);
    for (const int64_t signed_number : {number, -number}) {
      // One more character than the digits, for the minus sign.
      char text[kMaxDecimalDigits + 1];
      EXPECT_EQ(std::string(text, write_signed_decimal(signed_number, text)),
                std::to_string(signed_number));
    }
  }
  char text[kMaxDecimalDigits + 1];
  // Tested by itself because the loop cannot reach it: its positive value does not fit in an
  // int64_t.
  EXPECT_EQ(std::string(text, write_signed_decimal(INT64_MIN, text)), "-9223372036854775808");
}

// Zeros fill up to one digit before the point, so 311 with 4 places is 0.0311. The sign stays
// where the whole part is 0, as in -0.07, and with no places there is no point.
TEST(FormatDecimal, WritesUnitsWithTheirDecimals) {
  const struct {
    int64_t units;
    int places;
    const char* text;
  } cases[] = {{0, 3, "0.000"},
               {1500, 3, "1.500"},
               {-1500, 3, "-1.500"},
               {311, 4, "0.0311"},
               {42, 0, "42"},
               {-7, 2, "-0.07"},
               {INT64_MIN, 3, "-9223372036854775.808"}};
  for (const auto& c : cases)
    EXPECT_EQ(format_decimal(c.units, c.places), c.text) << c.units;
}

}  // namespace
