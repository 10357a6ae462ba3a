// Copyright 2026 The gap_report authors.

#include "page/day_timeline.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Milliseconds in a minute; a stamp of 360 * kMinute is 06:00.
constexpr int32_t kMinute = 60000;

// A day runs from 0 up to but not including kMsPerDay, so 59999 falls in minute 0, 60000 in minute
// 1, and 24:00:00'000 in none. A line without a time is counted as such and nowhere else: its
// carried stamp is ignored, even where it lies outside the day.
TEST(DayTimeline, CountsEachLineInItsMinuteOutsideTheDayOrWithoutATime) {
  const struct {
    const char* name;
    int32_t stamp_ms;
    bool held_time;
    int minute;  ///< -1: in no minute
    bool outside_day;
  } cases[] = {
      {"midnight", 0, true, 0, false},
      {"the last millisecond of the first minute", kMinute - 1, true, 0, false},
      {"the second minute", kMinute, true, 1, false},
      {"noon", 12 * 60 * kMinute, true, 720, false},
      {"the last millisecond of the day", kMsPerDay - 1, true, 1439, false},
      {"24:00:00'000", kMsPerDay, true, -1, true},
      {"a wrapped hour", -1, true, -1, true},
      {"the lowest stamp", INT32_MIN, true, -1, true},
      {"the highest stamp", INT32_MAX, true, -1, true},
      {"no time, though its carried stamp lies in the day", 5 * kMinute, false, -1, false},
      {"no time, carrying a stamp outside the day", -5, false, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DayTimeline timeline;
    timeline.add_line(c.stamp_ms, c.held_time);
    EXPECT_EQ(timeline.lines_read(), 1u);
    EXPECT_EQ(timeline.lines_without_time(), c.held_time ? 0u : 1u);
    EXPECT_EQ(timeline.lines_outside_day(), c.outside_day ? 1u : 0u);
    const auto minutes = timeline.lines_per_minute();
    // Goes through every minute, not just the expected one, so a line counted twice or in a
    // neighbouring minute shows up.
    for (size_t minute = 0; minute < kMinutesPerDay; ++minute) {
      EXPECT_EQ(minutes[minute], static_cast<int>(minute) == c.minute ? 1u : 0u)
          << "minute " << minute;
    }
  }
}

TEST(DayTimeline, AddsUpTheLinesOfAMinute) {
  DayTimeline timeline;
  for (int i = 0; i < 5; ++i)
    timeline.add_line(6 * 60 * kMinute + i * 1000, true);
  timeline.add_line(6 * 60 * kMinute + kMinute, true);
  // Has the same stamp as the line before but no time of its own: it raises the lines read to 7
  // and leaves minute 361 at 1.
  timeline.add_line(6 * 60 * kMinute + kMinute, false);
  EXPECT_EQ(timeline.lines_read(), 7u);
  EXPECT_EQ(timeline.lines_per_minute()[360], 5u);
  EXPECT_EQ(timeline.lines_per_minute()[361], 1u);
  EXPECT_EQ(timeline.lines_without_time(), 1u);
}

TEST(DayTimeline, CountsRunsOfLinesAsLineByLineCountingWould) {
  // Lines that mostly stay in their minute, with lines without a time,
  // stamps outside the day and jumps back among them; a silence now and then
  // to read the line number at.
  std::array<uint64_t, kMinutesPerDay> minutes = {};
  uint64_t without_time = 0;
  uint64_t outside_day = 0;
  std::vector<uint64_t> silence_lines;
  DayTimeline timeline;
  // A fixed seed with unsigned arithmetic, which wraps by definition, gives the same 20,000 lines
  // on each run, so a failure can be repeated.
  uint32_t random = 12345;
  int32_t stamp_ms = 5 * 3600000;
  for (uint64_t line = 1; line <= 20000; ++line) {
    random = random * 1103515245u + 12345u;
    const uint32_t pick = (random >> 16) % 100;
    int32_t this_stamp = stamp_ms;
    bool held = true;
    if (pick < 50) {
      // Moves the carried stamp as well as this line's. Steps of 500 ms put 120 lines in a minute
      // and land exactly on its first millisecond, where a run of lines has to end.
      this_stamp = stamp_ms += 500;  // onto each minute's first millisecond too
    } else if (pick < 60) {
      held = false;
    } else if (pick < 65) {
      // Only this line's stamp leaves the day; stamp_ms stays, so the next line comes back to the
      // minute that was interrupted.
      this_stamp = pick % 2 ? -1 - static_cast<int32_t>(random % 1000) : kMsPerDay + 5;
    } else if (pick < 67) {
      // A jump to any time of the day, rounded down to a multiple of 500 so that the steps after
      // it still meet the minute boundaries.
      this_stamp = stamp_ms = static_cast<int32_t>(random % kMsPerDay) / 500 * 500;
    }
    timeline.add_line(this_stamp, held);
    // The plain count to compare with. The order of the checks matters: a line without a time is
    // settled before its stamp is looked at, and the stamp is divided into an index only once it
    // is known to lie within the day.
    if (!held) {
      ++without_time;
    } else if (is_within_day(this_stamp)) {
      ++minutes[static_cast<size_t>(this_stamp / 60000)];
    } else {
      ++outside_day;
    }
    if (pick == 99) {
      // A silence takes the number of the last line added, so it has to follow add_line. All of
      // these are equally long, which makes longest_silences return them in the order added, and
      // at about one line in a hundred they stay well below kMaxSilences; the comparison of
      // numbers below relies on both.
      timeline.add_silence(0, 1000, "x", false);
      silence_lines.push_back(line);
    }
    // Asking after every line also checks that reading the count in the middle of a run does not
    // disturb it.
    ASSERT_EQ(timeline.lines_read(), line);
  }
  EXPECT_EQ(timeline.lines_per_minute(), minutes);
  EXPECT_EQ(timeline.lines_without_time(), without_time);
  EXPECT_EQ(timeline.lines_outside_day(), outside_day);
  std::vector<uint64_t> numbers;
  for (const Silence& silence : timeline.longest_silences())
    numbers.push_back(silence.line_number);
  EXPECT_EQ(numbers, silence_lines);
  // Makes sure that the generated lines really included both kinds; otherwise the comparisons
  // above could pass on zeros.
  EXPECT_GT(outside_day, 0u);
  EXPECT_GT(without_time, 0u);
}

TEST(DayTimeline, KeepsASilenceWithItsStampsLengthAndLine) {
  DayTimeline timeline;
  timeline.add_line(1000, true);
  timeline.add_line(2000, false);
  timeline.add_line(62000, true);
  timeline.add_silence(2000, 62000, "EQP 00:01:02'000 MOTOR STALL ERR\n", false);
  ASSERT_EQ(timeline.silence_count(), 1u);
  EXPECT_EQ(timeline.silences_left_out(), 0u);
  const std::vector<Silence> silences = timeline.longest_silences();
  ASSERT_EQ(silences.size(), 1u);
  EXPECT_EQ(silences[0].start_ms, 2000);
  EXPECT_EQ(silences[0].end_ms, 62000);
  EXPECT_EQ(silences[0].length_ms, 60000);
  EXPECT_EQ(silences[0].line_number, 3u);
  EXPECT_EQ(silences[0].line, "EQP 00:01:02'000 MOTOR STALL ERR");
  EXPECT_FALSE(silences[0].line_cut);
  EXPECT_TRUE(silences[0].is_within_day());
}

// The difference is taken modulo 2^32 and read as signed. From INT32_MAX - 10 to INT32_MIN + 10 it
// is 21 steps across the wrap, and from INT32_MIN to INT32_MAX it is 2^32 - 1, which reads as -1.
// A silence lies within the day only if both its ends do: one that starts at -3000 does not,
// although it ends at 2000.
TEST(DayTimeline, MeasuresALengthAsTheScanDoesInWrappingArithmetic) {
  const struct {
    int32_t start_ms;
    int32_t end_ms;
    int32_t length_ms;
    bool within_day;
  } cases[] = {
      {0, kMsPerDay - 1, kMsPerDay - 1, true},
      {kMsPerDay - 1000, kMsPerDay + 5000, 6000, false},
      {-3000, 2000, 5000, false},
      {INT32_MAX - 10, INT32_MIN + 10, 21, false},
      {INT32_MIN, INT32_MAX, -1, false},
  };
  for (const auto& c : cases) {
    DayTimeline timeline;
    timeline.add_line(c.end_ms, true);
    timeline.add_silence(c.start_ms, c.end_ms, "x", false);
    const Silence silence = timeline.longest_silences().at(0);
    EXPECT_EQ(silence.length_ms, c.length_ms) << c.start_ms << " to " << c.end_ms;
    EXPECT_EQ(silence.is_within_day(), c.within_day) << c.start_ms << " to " << c.end_ms;
  }
}

TEST(DayTimeline, CutsTheLineThatEndedASilence) {
  // The limit counts the text without its line feed: exactly limit bytes and a line feed are kept
  // whole, while one byte more loses that byte and sets line_cut. When more of the line follows,
  // line_cut is set however short the part is.
  const size_t limit = DayTimeline::kShownLineBytes;
  const struct {
    const char* name;
    std::string line;
    bool more_follows;
    std::string kept;
    bool cut;
  } cases[] = {
      {"the line feed is dropped", "A B\n", false, "A B", false},
      {"a last line without one", "A B", false, "A B", false},
      {"an empty line", "\n", false, "", false},
      {"as long as is kept", std::string(limit, 'a') + "\n", false, std::string(limit, 'a'), false},
      {"one byte more", std::string(limit, 'a') + "b\n", false, std::string(limit, 'a'), true},
      {"the start of a line that goes on", "A B", true, "A B", true},
      {"NUL and high bytes are kept as they are", std::string("a\0\xff\r", 4), false,
       std::string("a\0\xff\r", 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DayTimeline timeline;
    timeline.add_line(5000, true);
    timeline.add_silence(0, 5000, c.line, c.more_follows);
    const Silence silence = timeline.longest_silences().at(0);
    EXPECT_EQ(silence.line, c.kept);
    EXPECT_EQ(silence.line_cut, c.cut);
  }
}

/// A timeline of `lengths.size()` silences, the i-th `lengths[i]` ms long and
/// ended by line i + 1, whose text is its number.
DayTimeline timeline_of(const std::vector<int32_t>& lengths) {
  DayTimeline timeline;
  // Each silence starts at 0, so its end is its length, and one line is added for each so that
  // line numbers and texts agree. A negative length gives a line outside the day, which still
  // counts as read.
  for (size_t i = 0; i < lengths.size(); ++i) {
    timeline.add_line(lengths[i], true);
    timeline.add_silence(0, lengths[i], std::to_string(i + 1), false);
  }
  return timeline;
}

TEST(DayTimeline, ListsTheSilencesLongestFirstAndEqualOnesInTheirOrder) {
  const DayTimeline timeline = timeline_of({500, 9000, 700, 9000, 100, 700});
  std::vector<std::string> order;
  for (const Silence& silence : timeline.longest_silences())
    order.push_back(std::to_string(silence.length_ms) + "@" + silence.line);
  EXPECT_EQ(order,
            (std::vector<std::string>{"9000@2", "9000@4", "700@3", "700@6", "500@1", "100@5"}));
}

TEST(DayTimeline, KeepsTheThousandLongestAndCountsTheOthers) {
  // 2,500 silences of lengths in a scrambled order, each length 1 to 2,500
  // once: the kept ones are those of 1,501 ms and more.
  std::vector<int32_t> lengths;
  // 1237 shares no factor with 2500, so the remainders run through 0 to 2499 without repeating:
  // the lengths begin 1, 1238, 2475, 1212. The largest product, about 3.1 million, fits an
  // int32_t.
  for (int32_t i = 0; i < 2500; ++i)
    lengths.push_back(1 + (i * 1237) % 2500);
  const DayTimeline timeline = timeline_of(lengths);
  EXPECT_EQ(timeline.silence_count(), 2500u);
  EXPECT_EQ(timeline.silences_left_out(), 1500u);
  const std::vector<Silence> silences = timeline.longest_silences();
  ASSERT_EQ(silences.size(), DayTimeline::kMaxSilences);
  // With each length present once, the list must run 2500, 2499 and so on down to 1501. The text
  // of each entry leads back to its place in lengths, which would catch a line left behind when
  // its silence was moved or replaced.
  for (size_t i = 0; i < silences.size(); ++i) {
    ASSERT_EQ(silences[i].length_ms, static_cast<int32_t>(2500 - i)) << i;
    // Each still with its own line.
    ASSERT_EQ(lengths.at(std::stoul(silences[i].line) - 1), silences[i].length_ms);
  }
}

TEST(DayTimeline, OfEqualSilencesPastTheCapKeepsTheEarliest) {
  std::vector<int32_t> lengths(1200, 40000);
  lengths[1100] = 40001;  // a longer one late still takes a place
  const DayTimeline timeline = timeline_of(lengths);
  EXPECT_EQ(timeline.silences_left_out(), 200u);
  const std::vector<Silence> silences = timeline.longest_silences();
  ASSERT_EQ(silences.size(), DayTimeline::kMaxSilences);
  EXPECT_EQ(silences.front().line, "1101");
  for (size_t i = 1; i < silences.size(); ++i)
    ASSERT_EQ(silences[i].line, std::to_string(i)) << i;
}

TEST(DayTimeline, NegativeLengthsRankLast) {
  // The lengths are compared as signed numbers; as an unsigned one, -5 would come out as the
  // longest.
  const DayTimeline timeline = timeline_of({-5, 3, 0});
  std::vector<int32_t> order;
  for (const Silence& silence : timeline.longest_silences())
    order.push_back(silence.length_ms);
  EXPECT_EQ(order, (std::vector<int32_t>{3, 0, -5}));
}

}  // namespace
