// Copyright 2026 The gap_report authors.

#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cli/dialogue.h"
#include "string_console.h"

namespace {

// Plays scripted answers to ask_day_code() and ask_threshold() through a StringConsole, which also
// records what they write. Each table row gives the answers, the expected result and the number of
// refusals. The expected output is the prompt once and the error text once per refusal, compared
// byte for byte, so the four texts below must match the dialogues exactly. The threshold loop also
// checks which bytes are left unread for whoever reads next.
const std::string kDayPrompt = "Please input the date !! [yymmdd] : ";
const std::string kDayError = "Format Error !\nPlease Input again ! [yymmdd] : ";
const std::string kThresholdPrompt = "Please input the threshold !! [sec] : ";
const std::string kThresholdError = "Format Error !\n Please Input again ! [sec] : ";

std::string repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i)
    all += text;
  return all;
}

/// What is left of the answers once a dialogue is over.
std::string rest_of(StringConsole* console) {
  std::string rest;
  for (int c; (c = console->get()) != EOF;)
    rest.push_back(static_cast<char>(c));
  return rest;
}

struct DayCase {
  const char* name;
  std::string answers;
  // Empty when the dialogue gives up, which differs from "", the empty day accepted when the
  // answers end before any word.
  std::optional<std::string> accepted;
  int errors;
};

TEST(AskDayCode, AcceptsShortAnswersAndRefusesOthers) {
  // The NUL row passes its length, 2 + 1 + 3 + 1 + 6 = 13, because a plain C string would end at
  // the NUL. Its literal is split so that the escape does not swallow the digits after it: "\0221"
  // would be read as the byte \022 and a '1'.
  const DayCase cases[] = {
      {"six digits", "261221\n", "261221", 0},
      {"any short word", "abc\n", "abc", 0},
      {"one byte", "1", "1", 0},
      {"blanks first", " \t\r\n\v\f261221 ", "261221", 0},
      {"seven bytes, then a good one on the same line", "1234567 261221\n", "261221", 1},
      {"a very long answer is refused once", std::string(100000, '9') + " 261221", "261221", 1},
      {"slash", "26/221 261221", "261221", 1},
      {"backslash", "26\\221 261221", "261221", 1},
      {"colon", "c:x 261221", "261221", 1},
      {"dot-dot is a plain name", "..", "..", 0},
      {"NUL byte",
       std::string("26\0"
                   "221 261221",
                   13),
       "261221", 1},
      {"no answer at all: empty day", "", "", 0},
      {"only blanks: empty day", "  \n ", "", 0},
      {"refused, then the answers end", "1234567", std::nullopt, 1},
      {"two refused, then the answers end", "1234567\na/b\n", std::nullopt, 2},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.name);
    StringConsole console(c.answers);
    EXPECT_EQ(ask_day_code(&console), c.accepted);
    EXPECT_EQ(console.output(), kDayPrompt + repeat(kDayError, c.errors));
    EXPECT_EQ(console.reads_before_flush(), 0);
  }
}

// The blank that ends the day stays unread too, so the threshold dialogue must skip leading
// blanks.
TEST(AskDayCode, LeavesTheNextAnswerPending) {
  StringConsole console("261221 2.5\n");
  EXPECT_EQ(ask_day_code(&console), "261221");
  EXPECT_EQ(rest_of(&console), " 2.5\n");
}

TEST(IsAcceptableDayCode, JudgesLengthAndSeparators) {
  EXPECT_FALSE(is_acceptable_day_code(""));
  EXPECT_FALSE(is_acceptable_day_code("26 21"));
  EXPECT_FALSE(is_acceptable_day_code("2612\t1"));
  EXPECT_TRUE(is_acceptable_day_code("261221"));
  EXPECT_TRUE(is_acceptable_day_code("[x]*?"));
  EXPECT_FALSE(is_acceptable_day_code("2612211"));
  EXPECT_FALSE(is_acceptable_day_code("a/b"));
  EXPECT_FALSE(is_acceptable_day_code("a\\b"));
  EXPECT_FALSE(is_acceptable_day_code("C:"));
  // The explicit length keeps the NUL in view; a plain "a\0b" would be judged as the acceptable
  // "a".
  EXPECT_FALSE(is_acceptable_day_code(std::string_view("a\0b", 3)));
}

struct ThresholdCase {
  const char* name;
  std::string answers;
  // Empty when the answers end after a negative number was refused; without one, the end of the
  // answers gives 1 second.
  std::optional<float> accepted;
  int errors;
  std::string left;  ///< Answers still to be read afterwards.
};

// The number is the longest prefix that forms one, and the rest stays pending. In "-1abc 7" the -1
// is read and refused as negative, "abc" is refused as no number, and 7 is accepted: two errors.
TEST(AskThreshold, ReadsTheLongestNumberAndRefusesNegatives) {
  // 16777217 lies halfway between the floats 16777216 and 16777218, so it goes to the even one. A
  // single 1 after 250 zeros must still tip it upwards, so late digits may not be dropped.
  const ThresholdCase cases[] = {
      {"whole seconds", "30\n", 30.0f, 0, "\n"},
      {"fraction", "2.5", 2.5f, 0, ""},
      {"zero", "0", 0.0f, 0, ""},
      {"negative zero is not below zero", "-0", -0.0f, 0, ""},
      {"trailing text stays pending", "2abc", 2.0f, 0, "abc"},
      {"negative, then a good answer", "-1 5", 5.0f, 1, ""},
      {"no number, then a good answer", "abc 5", 5.0f, 1, ""},
      {"negative with text after it: two refusals", "-1abc 7", 7.0f, 2, ""},
      {"point first", ".5", 0.5f, 0, ""},
      {"point last", "5.", 5.0f, 0, ""},
      {"a second point ends the number", "1.5.3", 1.5f, 0, ".3"},
      {"a point alone is no number", ". 4", 4.0f, 1, ""},
      {"a sign alone is no number", "+ 4", 4.0f, 1, ""},
      {"sign and point", "+.5e-1", 0.05f, 0, ""},
      {"exponent", "1e3", 1000.0f, 0, ""},
      {"capital exponent with sign", "1E+2", 100.0f, 0, ""},
      {"an exponent without digits is left", "1e", 1.0f, 0, "e"},
      {"an exponent sign without digits is left", "1e+x", 1.0f, 0, "e+x"},
      {"hexadecimal is not read", "0x10", 0.0f, 0, "x10"},
      {"no infinity", "inf 2", 2.0f, 1, ""},
      {"no NaN", "nan 3", 3.0f, 1, ""},
      {"one tenth in single precision", "0.1", 0.1f, 0, ""},
      {"too large for a float", "1e99", INFINITY, 0, ""},
      {"too small for a float", "1e-99", 0.0f, 0, ""},
      {"huge exponent", "1e99999999999999999999", INFINITY, 0, ""},
      {"ties round to even", "16777217", 16777216.0f, 0, ""},
      {"just above a tie rounds up", "16777217." + std::string(250, '0') + "1", 16777218.0f, 0, ""},
      {"long zeros before the digits", "0." + std::string(300, '0') + "1e300", 0.1f, 0, ""},
      {"long integer part", "1" + std::string(300, '0') + "e-300", 1.0f, 0, ""},
      {"exponent beyond the zeros' count", "0." + std::string(100000, '0') + "5e100001", 5.0f, 0,
       ""},
      {"long integer part, long exponent", "1" + std::string(150000, '0') + "e-150000", 1.0f, 0,
       ""},
      {"exponent of more digits than fit", "1e" + std::string(30, '9'), INFINITY, 0, ""},
      {"negative exponent of more digits than fit", "1e-" + std::string(30, '9'), 0.0f, 0, ""},
      {"no answer: one second", "", 1.0f, 0, ""},
      {"no number, then the answers end: one second", "abc", 1.0f, 1, ""},
      {"negative, then the answers end", "-1", std::nullopt, 1, ""},
      {"negative, no number, then the end", "-1 abc", std::nullopt, 2, ""},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    StringConsole console(c.answers);
    std::optional<float> got = ask_threshold(&console);
    // ASSERT, because *c.accepted is read below whenever got holds a value.
    ASSERT_EQ(got.has_value(), c.accepted.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.accepted);
      // -0.0f equals 0.0f, so only the sign bit tells them apart.
      EXPECT_EQ(std::signbit(*got), std::signbit(*c.accepted));
    }
    EXPECT_EQ(console.output(), kThresholdPrompt + repeat(kThresholdError, c.errors));
    EXPECT_EQ(console.reads_before_flush(), 0);
    // Comes last because rest_of() itself reads the console to its end.
    EXPECT_EQ(rest_of(&console), c.left);
  }
}

TEST(AskThreshold, EndsOnEndlessRubbish) {
  // Refused answers are consumed, so the dialogue cannot spin on one of them.
  StringConsole console(repeat("x-1 ", 1000));
  // The default of 1 second also shows that "x-1" is refused as one word: had only the x been
  // consumed, -1 would count as a refused negative and the result would be empty.
  EXPECT_EQ(ask_threshold(&console), 1.0f);
  EXPECT_LE(console.reads_past_end(), 2);
}

TEST(Dialogue, StopsAskingOnceTheConsoleFails) {
  // Nobody can see a prompt, so no answer is taken for one.
  StringConsole day_console("261221 30\n");
  // Must precede the dialogue, so that its very first prompt fails.
  day_console.fail_writes();
  EXPECT_EQ(ask_day_code(&day_console), std::nullopt);
  EXPECT_EQ(day_console.answers_read(), 0u);

  StringConsole threshold_console("-1 30\n");
  threshold_console.fail_writes();
  EXPECT_EQ(ask_threshold(&threshold_console), std::nullopt);
  EXPECT_EQ(threshold_console.answers_read(), 0u);
}

}  // namespace
