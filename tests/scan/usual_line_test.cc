// Copyright 2026 The gap_report authors.

#include "scan/usual_line.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_test_helpers.h"

namespace {

/// What a form of locate_usual_line() answers for a line whose blanks are
/// `blanks`: whether it has the usual shape and, if so, where its time and
/// fourth word are.
using Locate = bool (*)(const unsigned char*, size_t, uint64_t, UsualLine*);
std::string located(Locate locate, size_t size, uint64_t blanks) {
  static const unsigned char line[64] = {};
  UsualLine usual = {};
  if (!locate(line, size, blanks, &usual)) return "not usual";
  return "time " + std::to_string(usual.time - line) + ", word at " +
         std::to_string(usual.event_word_start) + " of " + std::to_string(usual.event_word_size);
}

TEST(LocateUsualLine, EveryFormAnswersAsTheMaskWalk) {
  // Each build takes one form; all of them are held here to the plainest, on
  // lines of words of every length and on arbitrary masks.
  std::mt19937_64 random(7);
  for (int round = 0; round < 200000; ++round) {
    uint64_t blanks = random();
    if (round % 2 == 0) {
      // Words of 1 to 20 bytes apart by 1 to 3 blanks, the second often a time.
      blanks = 0;
      unsigned at = random() % 2 == 0 ? 0 : 1 + random() % 3;
      for (unsigned bit = 0; bit < at; ++bit)
        blanks |= uint64_t{1} << bit;
      for (int word = 0; at < 64; ++word) {
        at += word == 1 && random() % 4 != 0 ? 12 : 1 + random() % 20;
        for (unsigned gap = 1 + random() % 3; gap > 0 && at < 64; --gap, ++at)
          blanks |= uint64_t{1} << at;
      }
    }
    const size_t size = random() % 70;
    SCOPED_TRACE(testing::Message()
                 << "blanks " << std::hex << blanks << std::dec << ", size " << size);
    const std::string expected = located(locate_usual_line_by_masks, size, blanks);
    EXPECT_EQ(located(locate_usual_line_in_lanes, size, blanks), expected);
    EXPECT_EQ(located(locate_usual_line_in_halves, size, blanks), expected);
    // The unit word, found from the time, is the third of all the words.
    static const unsigned char line[64] = {};
    UsualLine usual;
    if (locate_usual_line_by_masks(line, size, blanks, &usual)) {
      const UsualWords words(blanks);
      unsigned start;
      unsigned word_size;
      find_unit_word(line, blanks, usual, &start, &word_size);
      EXPECT_EQ(start, words.start[2]);
      EXPECT_EQ(word_size, words.size(2));
    }
    if (HasFailure()) break;
  }
}

/// Each kernel's parse of a line held whole, by the fast path where the line
/// has the usual shape.
class EachKernelParse : public testing::TestWithParam<const kernels::Kernel*> {
 protected:
  bool parse(const std::string& line, LogEntry* entry) const {
    return GetParam()->for_tests.parse_line(line, entry);
  }
};

INSTANTIATE_TEST_SUITE_P(Supported, EachKernelParse, testing::ValuesIn(supported_kernels()),
                         [](const testing::TestParamInfo<const kernels::Kernel*>& info) {
                           return std::string(info.param->name);
                         });

TEST_P(EachKernelParse, UsualShapeGivesWhatTheBytewiseParserGives) {
  // Lines at and around the edges of the usual shape, which is parsed eight
  // and sixteen bytes at a time.
  std::vector<std::string> lines = {
      "EQP 10:20:30'045 MOTOR RUN OK seq=123\n",
      "EQP\t10:20:30'045\tMOTOR  RUN\t\tOK\n",
      "EQP   10:20:30'045 \v\f MOTOR RUN OK\r\n",
      "  EQP 10:20:30'045 A B C\n",
      "EQP 10:20:30'0456 A B C\n",
      "EQP 10:20:30'045A B C D\n",
      "EQP 1:20:30'045 A B C\n",
      "EQP 10:2O:30'045 A B C\n",
      "EQP 10:20:30'04x A B C\n",
      "EQP 1x:20:30'045 A B C\n",
      "EQP 10:20:30'045 A B\n",
      "EQP 10:20:30'045 A B C",
      "EQP 10:20:30'045 A B C \n",
      "EQP 99:99:99'999 A B C\n",
      "EQP -1:20:30'045 A B C\n",
      "EQP 10:20:30:045 A B C\n",
      bytes("EQ\x01P 10:20:30'045 A\x02 B\0 C\n"),
      bytes("EQP 10:20:30'045 \0 START \0\n"),
      "EQP 1\xff:20:30'045 A B C\n",
      "EQP 1\xff:20:30'045 A\x80 B\xfe C\n",
      "EQP 10:20:30'0\xfa"
      "5 A B C\n",
      "EQP 10:20:3\xfa'045 A B C\n",
      "VERYLONGFIRSTWORD 10:20:30'045 LONGTAILWORD ANOTHERLONGWORD X\n",
      "EQP 10:20:30'045 START STARTED START\n",
  };
  // The fifth word ending well before, at and after kUsualLineReach and the 64th byte.
  for (size_t size = 50; size <= 68; ++size) {
    std::string line = "EQUIPMENT 10:20:30'045 MOTOR START ";
    lines.push_back(line + std::string(size - line.size() - 1, 'x') + "\n");
    lines.push_back(line + std::string(size - line.size() - 3, 'y') + " z\n");
  }
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    LogEntry fast = earlier_entry();
    LogEntry bytewise = earlier_entry();
    EXPECT_EQ(parse(line, &fast), parse_piece_bytewise(line, &bytewise));
    EXPECT_EQ(fields(fast), fields(bytewise));
  }
}

TEST_P(EachKernelParse, AnyByteInTheTimeGivesWhatTheBytewiseParserGives) {
  // Every byte value in every place of the time and of the blanks around it.
  const std::string usual = "EQP 10:20:30'045 MOTOR RUN OK\n";
  for (size_t at = 3; at <= 16; ++at) {
    for (int value = 0; value < 256; ++value) {
      std::string line = usual;
      line[at] = static_cast<char>(value);
      SCOPED_TRACE(testing::Message() << "byte " << at << " = " << value);
      LogEntry fast = earlier_entry();
      LogEntry bytewise = earlier_entry();
      ASSERT_EQ(parse(line, &fast), parse_piece_bytewise(line, &bytewise));
      ASSERT_EQ(fields(fast), fields(bytewise));
    }
  }
}

}  // namespace
