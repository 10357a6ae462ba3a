// Copyright 2026 The gap_report authors.

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "outputs/check_range.h"

namespace {

// Exercises ranges whose bounds are in seconds against silences in milliseconds: which lengths
// alert, whether the alerts of one range all lie within another's, and how a range and a bare
// bound are written. The helper makes a range closed at both ends, and a test that needs a side
// without limit sets start_open or end_open on the result. The number given for that side then
// plays no part: from_ten has an end of 0 and still does not alert at 99999999999 ms.
CheckRange range(float start, float end, bool inside = false) {
  return CheckRange{start, false, end, false, inside};
}

TEST(CheckRange, AlertsOutsideItOrWithAtInsideItEndsIncluded) {
  CheckRange from_ten = range(10, 0);
  from_ten.end_open = true;
  CheckRange up_to_thirty = range(0, 30);
  up_to_thirty.start_open = true;
  const struct {
    CheckRange range;
    int64_t ms;
    bool alerts;
  } cases[] = {
      {CheckRange::above(30), 30000, false},
      {CheckRange::above(30), 30001, true},
      {CheckRange::above(30), 0, false},
      {CheckRange::above(0.1f), 100, false},  // 0.1 in single precision is above a tenth
      {CheckRange::above(0.1f), 101, true},
      {from_ten, 9999, true},
      {from_ten, 10000, false},
      {from_ten, 99999999999, false},
      {up_to_thirty, 30000, false},
      {up_to_thirty, 30001, true},
      {range(10, 30), 9999, true},
      {range(10, 30), 10000, false},
      {range(10, 30), 30000, false},
      {range(10, 30), 30001, true},
      {range(10, 30, true), 9999, false},
      {range(10, 30, true), 10000, true},
      {range(10, 30, true), 30000, true},
      {range(10, 30, true), 30001, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.range.alerts(c.ms), c.alerts) << c.range.text() << " at " << c.ms;
}

// A range alerts on two sides, so both have to lie within. 5:60 alerts below 5 s and above 60 s,
// where 10:30 alerts too; 15:60 also alerts at 12 s, where 10:30 is quiet.
TEST(CheckRange, TellsWhetherItsAlertsLieWithinAnothers) {
  // Written 20:, this alerts below 20 s only. At 15 s it alerts and 10:30 does not, so the answer
  // is false.
  CheckRange below_twenty = range(20, 0);
  below_twenty.end_open = true;
  const struct {
    CheckRange critical;
    CheckRange warning;
    bool within;
  } cases[] = {
      {CheckRange::above(60), CheckRange::above(30), true},
      {CheckRange::above(30), CheckRange::above(30), true},
      {CheckRange::above(20), CheckRange::above(30), false},
      {CheckRange::above(30.001f), CheckRange::above(30), true},
      {range(5, 60), range(10, 30), true},
      {range(15, 60), range(10, 30), false},
      {below_twenty, range(10, 30), false},
      {range(40, 50, true), CheckRange::above(30), true},
      {range(30, 50, true), CheckRange::above(30), false},  // 30 s itself
      {CheckRange::above(30), range(40, 50, true), false},
      {range(15, 20, true), range(10, 30, true), true},
      {range(5, 20, true), range(10, 30, true), false},
      // Silences are never below 0: a start below it alerts on none.
      {range(-5, 40), range(0, 30), true},
      {range(0, 40), range(-5, 30), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.critical.within_alerts_of(c.warning), c.within)
        << c.critical.text() << " in " << c.warning.text();
  }
}

// A start of 0 is left out where an end follows, as 30 stands for 0 to 30. It has to be written
// where the end is open (0:), and a start without limit is a tilde, which keeps ~:30 apart from
// 30.
TEST(CheckRange, IsWrittenInTheRangeSyntaxInPlainDecimals) {
  CheckRange open_start = range(0, 30);
  open_start.start_open = true;
  CheckRange open_end = range(30, 0);
  open_end.end_open = true;
  CheckRange zero_up = range(0, 0);
  zero_up.end_open = true;
  EXPECT_EQ(CheckRange::above(30).text(), "30");
  EXPECT_EQ(open_start.text(), "~:30");
  EXPECT_EQ(open_end.text(), "30:");
  EXPECT_EQ(zero_up.text(), "0:");
  EXPECT_EQ(range(10, 30).text(), "10:30");
  EXPECT_EQ(range(10, 30, true).text(), "@10:30");
  EXPECT_EQ(range(-2.5f, 1e9f).text(), "-2.5:1000000000");
}

TEST(PlainDecimal, WritesTheFewestDigitsThatReadBackWithoutAnExponent) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0f, "0"},
      {30, "30"},
      {2.5f, "2.5"},
      {0.1f, "0.1"},
      {0.001f, "0.001"},
      {1e-7f, "0.0000001"},
      {1e9f, "1000000000"},
      {123456.7f, "123456.7"},
      {-40.25f, "-40.25"},
      {3.4e38f, "340000000000000000000000000000000000000"},
      {std::numeric_limits<float>::max(), "340282350000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plain_decimal(c.value), c.text);
    // Negative zero loses its sign in the text and still passes, since 0 and -0 compare equal as
    // floats.
    EXPECT_EQ(std::stof(plain_decimal(c.value)), c.value) << c.text;
  }
}

}  // namespace
