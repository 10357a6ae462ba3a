// Copyright 2026 The gap_report authors.

#include "scan/report_buffer.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

TEST(ReportBuffer, HandsNothingOnAfterAFailure) {
  std::string out;
  bool refuse = false;
  {
    ReportBuffer report([&](std::string_view text) {
      if (refuse) return false;
      out += text;
      return true;
    });
    report.write("kept ");
    report.flush();
    EXPECT_FALSE(report.failed());
    refuse = true;
    report.write("lost");
    report.flush();
    EXPECT_TRUE(report.failed());
    refuse = false;
    report.write(std::string(3 * ReportBuffer::kCapacity, 'x'));
    report.write("after");
  }
  EXPECT_EQ(out, "kept ");
}

TEST(ReportBuffer, WritesSayWhenABlockCouldNotBeWritten) {
  int blocks = 0;
  ReportBuffer report([&](std::string_view) { return ++blocks < 2; });
  const std::string almost_full(ReportBuffer::kCapacity - 1, 'x');
  const std::string room(ReportBuffer::kShortMove, 'y');
  EXPECT_TRUE(report.write("short"));
  EXPECT_TRUE(report.write(almost_full));  // hands "short" on, keeps the rest
  EXPECT_EQ(blocks, 1);
  EXPECT_FALSE(report.write(almost_full));  // the block before it fails
  EXPECT_EQ(blocks, 2);
  EXPECT_TRUE(report.failed());
  // A write that only fills the buffer hands nothing on, so it has nothing to
  // tell; one that would hand a block on says the report has failed.
  report.flush();
  EXPECT_TRUE(report.write_loadable(std::string_view(room.data(), 3)));
  EXPECT_FALSE(report.write_loadable(almost_full));
  EXPECT_FALSE(report.write(almost_full + almost_full));
  EXPECT_EQ(blocks, 2);
}

TEST(ReportBuffer, PassesEveryByteOnInOrder) {
  std::string out;
  std::string expected;
  {
    ReportBuffer report([&](std::string_view text) {
      out += text;
      return true;
    });
    for (size_t size : {size_t{1}, ReportBuffer::kCapacity - 1, size_t{2}, ReportBuffer::kCapacity,
                        3 * ReportBuffer::kCapacity + 5, size_t{0}, size_t{17}}) {
      std::string text(size, static_cast<char>('a' + expected.size() % 26));
      expected += text;
      report.write(text);
    }
  }
  EXPECT_EQ(out, expected);
}

TEST(ReportBuffer, ShortMovesLeaveNothingOfWhatLiesPastTheText) {
  // Texts of every short size, with other bytes behind them, so that each
  // fixed-size move also carries bytes that must not reach the report; some
  // land at the end of the buffer, where there is no room for such a move.
  std::string out;
  std::string expected;
  {
    ReportBuffer report([&](std::string_view text) {
      out += text;
      return true;
    });
    std::string room(2 * ReportBuffer::kShortMove, '#');
    for (size_t round = 0; round < 3000; ++round) {
      size_t size = (round * 7) % (ReportBuffer::kShortMove + 8);
      for (size_t i = 0; i < size; ++i)
        room[i] = static_cast<char>('a' + (round + i) % 26);
      std::string_view text(room.data(), size);
      expected += text;
      report.write_loadable(text);
      room.assign(room.size(), '#');
    }
  }
  EXPECT_EQ(out, expected);
}

/// What a Windows text-mode stream makes of `text`: each LF becomes CR LF.
std::string text_mode(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(ReportBuffer, CrLfLineEndsAreWhatTextModeWrites) {
  // Lines of every short size, with and without their LF, among long texts
  // and texts of several lines, some of them across a block's end: CR LF
  // must come out whole and in place wherever the block ends.
  std::string out;
  std::string expected;
  {
    ReportBuffer report(
        [&](std::string_view text) {
          out += text;
          return true;
        },
        LineEnds::kCrLf);
    std::string room(2 * ReportBuffer::kShortMove, '\n');
    for (size_t round = 0; round < 6000; ++round) {
      size_t size = (round * 7) % (ReportBuffer::kShortMove + 8);
      for (size_t i = 0; i < size; ++i)
        room[i] = static_cast<char>('a' + (round + i) % 26);
      if (size > 0 && round % 3 != 0) room[size - 1] = '\n';
      if (size > 1 && round % 5 == 0) room[size - 2] = '\r';  // text mode keeps a CR
      std::string_view line(room.data(), size);
      expected += text_mode(line);
      report.write_loadable(line);
      if (round % 97 == 0) {
        const std::string lines = "\n" + std::string(round % 300, 'x') + "\n\nend";
        expected += text_mode(lines);
        report.write(lines);
      }
      if (round % 1001 == 0) {
        const std::string large(ReportBuffer::kCapacity + round, round % 2 ? '\n' : 'y');
        expected += text_mode(large);
        report.write(large);
      }
      room.assign(room.size(), '\n');
    }
  }
  EXPECT_EQ(out, expected);
}

}  // namespace
