// Copyright 2026 The gap_report authors.

#include "scan/log_entry.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "log_test_helpers.h"

namespace {

// `expected` is written the way fields() prints an entry, with '|' between the parts: the first
// word, hour, minute, second, millisecond, then three more words.
struct ParseCase {
  std::string line;
  std::string expected;
  /// The line supplies the whole time, hours to milliseconds.
  bool held_time;
};

// Each case parses into the same earlier entry, so a 1, 2, 3, 4, A, B or C left in `expected`
// marks a field the line did not reach. "L 10:20\n" gives L|10|20|3|4|A|B|C, since parsing stops
// where a part is missing. The return value depends on the time alone: a line that lacks words
// after it still counts as holding one.
TEST(ParsePiece, TakesWhatTheLineSuppliesAndKeepsTheRest) {
  ASSERT_EQ(fields(earlier_entry()), "OLD|1|2|3|4|A|B|C");
  // Blanks are skipped before a number but not before its separator: "10: 20" goes on, "10 :20"
  // stops after the hour. Numbers wrap to 32 bits, so 4294967297, which is 2^32 + 1, reads as 1.
  // The four words are cut to 11, 7, 11 and 7 bytes, and the rest of a long word is skipped
  // instead of becoming the next one.
  const ParseCase cases[] = {
      {"L 10:20:30'045 P Q R\n", "L|10|20|30|45|P|Q|R", true},
      {"L 10:20:30'5 P Q R\n", "L|10|20|30|5|P|Q|R", true},
      {"L 08:09:07'000 P Q R\n", "L|8|9|7|0|P|Q|R", true},
      {"L 10: 20:30'000 P Q R\n", "L|10|20|30|0|P|Q|R", true},
      {"L 10:20:30'  7 P Q R\n", "L|10|20|30|7|P|Q|R", true},
      {"L 10 :20:30'000 P Q R\n", "L|10|2|3|4|A|B|C", false},
      {"L 10:20\n", "L|10|20|3|4|A|B|C", false},
      {"L 10:20:30 P Q R\n", "L|10|20|30|4|A|B|C", false},
      {"L 10:20:30'045 P Q\n", "L|10|20|30|45|P|Q|C", true},
      {"L 10:20:30'045 P\n", "L|10|20|30|45|P|B|C", true},
      {"L 10:20:30'045\n", "L|10|20|30|45|A|B|C", true},
      {"L 10:20:30'123abc X Y tail ignored\n", "L|10|20|30|123|abc|X|Y", true},
      {"\t L\t10:20:30'045\vP\fQ\rR", "L|10|20|30|45|P|Q|R", true},
      {"   \t \n", "OLD|1|2|3|4|A|B|C", false},
      {"\n", "OLD|1|2|3|4|A|B|C", false},
      {"", "OLD|1|2|3|4|A|B|C", false},
      {"comment line without a time\n", "comment|1|2|3|4|A|B|C", false},
      {"L +:20:30'045 P Q R\n", "L|1|2|3|4|A|B|C", false},
      {"L -1:+2:-3'+4 P Q R\n", "L|-1|2|-3|4|P|Q|R", true},
      {"L 4294967297:0:0'0 P Q R\n", "L|1|0|0|0|P|Q|R", true},
      {"L 0:0:0'99999999999 P Q R\n", "L|0|0|0|1215752191|P|Q|R", true},
      // Long numbers, taken eight digits at a time, wrap as those taken one by one.
      {"L 0000000000000000000000000000000010:20:30'045 P Q R\n", "L|10|20|30|45|P|Q|R", true},
      {"L 98765432109876543210123:20:30'045 P Q R\n", "L|509592203|20|30|45|P|Q|R", true},
      {"L 1:" + std::string(41, '7') + ":30'045 P Q R\n", "L|1|1908874353|30|45|P|Q|R", true},
      {"L 123456789a:20:30'045 P Q R\n", "L|123456789|2|3|4|A|B|C", false},
      {"L 12345678/:20:30'045 P Q R\n", "L|12345678|2|3|4|A|B|C", false},
      {"L 10:20:30'045 START\n", "L|10|20|30|45|START|B|C", true},
      {"ABCDEFGHIJK 1:2:3'4 abcdefg ABCDEFGHIJK abcdefg\n",
       "ABCDEFGHIJK|1|2|3|4|abcdefg|"
       "ABCDEFGHIJK|abcdefg",
       true},
      {"ABCDEFGHIJKLMNOP 1:2:3'4 abcdefghij STARTEDSTARTED abcdefghij\n",
       "ABCDEFGHIJK|1|2|3|4|abcdefg|STARTEDSTAR|abcdefg", true},
      {bytes("L\0X 10:20:30'045 P S\0T R\n"), bytes("L\0X|10|20|30|45|P|S\0T|R"), true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.line);
    LogEntry entry = earlier_entry();
    EXPECT_EQ(parse_piece(c.line, &entry), c.held_time);
    EXPECT_EQ(fields(entry), c.expected);
    LogEntry bytewise = earlier_entry();
    EXPECT_EQ(parse_piece_bytewise(c.line, &bytewise), c.held_time);
  }
}

TEST(Word, EqualsOnlyTheBytesItHolds) {
  struct WordCase {
    std::string held;
    const char* other;
    bool equal;
  };
  // The last case holds five bytes with a NUL after "ST"; a comparison that stopped at the NUL
  // would call it equal to "ST".
  const WordCase cases[] = {
      {"START", "START", true},
      {"START", "STARTED", false},
      {"STARTED", "START", false},
      {"START", "Start", false},
      {"START", "STAR", false},
      {"STAR", "START", false},
      {"", "", true},
      {"", "START", false},
      {"ABCDEFGHIJK", "ABCDEFGHIJK", true},
      {"ABCDEFGHIJK", "ABCDEFGHIJKL", false},
      {bytes("ST\0RT"), "ST", false},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.held << "' == '" << c.other << "'");
    Word<11> word;
    // Past its size the word holds the rest of the other text, which must not count.
    std::string filler = std::string(c.other) + std::string(sizeof(word.bytes), 'T');
    // The filler has at least sizeof(word.bytes) characters whatever `other` is, so this copy
    // stays inside it. For "STAR" against "START" the bytes then begin with "START", and the size
    // of 4 is what makes the two differ.
    std::memcpy(word.bytes, filler.data(), sizeof(word.bytes));
    std::memcpy(word.bytes, c.held.data(), c.held.size());
    word.size = static_cast<uint8_t>(c.held.size());
    EXPECT_EQ(word == c.other, c.equal);
    EXPECT_EQ(word != c.other, !c.equal);
  }
  Word<11> nul_word;
  std::memcpy(nul_word.bytes, "ST\0RT", 5);
  nul_word.size = 5;
  // The views get an explicit length, as one built from the bare literal would end at the NUL. The
  // second text differs after the NUL, so the bytes there have to count.
  EXPECT_TRUE(nul_word == std::string_view("ST\0RT", 5));
  EXPECT_FALSE(nul_word == std::string_view("ST\0RX", 5));
}

TEST(ParsePiece, StartsFromZerosAndEmptyWords) {
  LogEntry entry;
  EXPECT_EQ(fields(entry), "|0|0|0|0|||");
  parse_piece("only-a-word\n", &entry);
  EXPECT_EQ(fields(entry), "only-a-word|0|0|0|0|||");
}

struct StampCase {
  int32_t hour, minute, second, millisecond;
  int32_t stamp;
};

TEST(ComputeStamp, CountsMillisecondsAndWrapsAround) {
  // The fields may lie outside their usual range, as the 75 minutes do, and the sum is reduced to
  // 32 bits. 596:31:23'648 comes to 2147483648, one above INT32_MAX, and so gives INT32_MIN.
  // INT32_MAX hours give -3600000, because 2^31 * 3600000 is a multiple of 2^32 and drops out.
  const StampCase cases[] = {
      {10, 20, 30, 45, 37230045},     {0, 0, 0, 0, 0},
      {23, 59, 59, 999, 86399999},    {0, 75, 0, 0, 4500000},
      {-1, 0, 0, 0, -3600000},        {0, 0, 0, -1, -1},
      {596, 31, 23, 648, INT32_MIN},  {1000, 0, 0, 0, -694967296},
      {INT32_MAX, 0, 0, 0, -3600000}, {INT32_MIN, INT32_MIN, 0, 0, 0},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.hour << ":" << c.minute << ":" << c.second << "'" << c.millisecond);
    LogEntry entry;
    entry.hour = c.hour;
    entry.minute = c.minute;
    entry.second = c.second;
    entry.millisecond = c.millisecond;
    EXPECT_EQ(stamp_of(entry), c.stamp);
  }
}

}  // namespace
