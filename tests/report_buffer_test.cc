// Copyright 2026 The gap_report authors.

#include "report_buffer.h"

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

}  // namespace
