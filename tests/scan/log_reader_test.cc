// Copyright 2026 The gap_report authors.

#include "scan/log_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_test_helpers.h"

namespace {

struct ReaderCase {
  const char* name;
  std::string log;
  std::vector<std::string> lines;
};

TEST(LogReader, HandsOutTextModeLinesWhateverTheBufferSize) {
  const std::string long_line = std::string(1000, 'x') + "\n";
  // A CR goes only when a line feed follows it directly, so the one before Ctrl-Z stays. The
  // Ctrl-Z literals are split because a hex escape takes in all hex digits after it: "\x1ac" would
  // be one escape, not Ctrl-Z and a 'c'.
  const ReaderCase cases[] = {
      {"empty", "", {}},
      {"lines", "a\nbb\n", {"a\n", "bb\n"}},
      {"empty lines", "\n\n", {"\n", "\n"}},
      {"no final line feed", "a\nlast", {"a\n", "last"}},
      {"CR LF", "a\r\nbb\r\n", {"a\n", "bb\n"}},
      {"a CR elsewhere stays", "a\rb\n\r", {"a\rb\n", "\r"}},
      {"only the last CR goes", "a\r\r\n", {"a\r\n"}},
      {"a CR line", "\r\n\r\n", {"\n", "\n"}},
      {"Ctrl-Z ends the file",
       "a\nb\x1a"
       "c\nd\n",
       {"a\n", "b"}},
      {"Ctrl-Z first",
       "\x1a"
       "a\n",
       {}},
      {"Ctrl-Z after a CR", "a\r\x1a\n", {"a\r"}},
      {"NUL bytes", bytes("a\0b\n\0\n"), {bytes("a\0b\n"), bytes("\0\n")}},
      {"a long line", "a\n" + long_line + "b\n", {"a\n", long_line, "b\n"}},
      {"a long CR LF line", std::string(1000, 'y') + "\r\nz", {std::string(1000, 'y') + "\n", "z"}},
      {"a long last line", "a\n" + std::string(1000, 'w'), {"a\n", std::string(1000, 'w')}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Small buffers put every byte, CR and LF included, at a buffer's edge
    // somewhere, and make lines longer than the buffer.
    for (size_t buffer_size : {2, 3, 4, 5, 7, 16, 999, 1000, 1001, 4096}) {
      SCOPED_TRACE(testing::Message() << "buffer " << buffer_size);
      // With a buffer of 2, "a\r" of "a\r\n" can fill it, and whether the CR stays is known only
      // once the next byte is read.
      EXPECT_EQ(lines_of(c.log, buffer_size), c.lines);
      EXPECT_EQ(lines_of(c.log, buffer_size, 3), c.lines);
    }
  }
}

TEST(LogReader, StopsAtAReadError) {
  for (uint64_t fail_from : {0, 1, 5, 6, 20}) {
    SCOPED_TRACE(fail_from);
    MemorySource source("line 1\nline 2\nline 3\n");
    source.fail_from(fail_from);
    // Each line has 7 bytes, so a buffer of 4 cannot hold one whole and a failure can strike in
    // the middle of a line.
    LogReader reader(&source, 4);
    Piece piece;
    CarriedEntry entry;
    std::vector<std::string> lines;
    while (read_piece(&reader, &piece)) {
      parse_piece(&reader, &piece, &entry);
      std::string line;
      // Parsing and copying may both have to read more of the line, so a piece handed out by
      // read_piece() can still fail here. The line is kept only after both have succeeded.
      if (reader.failed() || !reader.copy(piece, [&](std::string_view part) { line += part; }))
        break;
      lines.push_back(line);
    }
    EXPECT_TRUE(reader.failed());
    // Lines read before the failure are whole; a cut line never comes out.
    for (const std::string& line : lines)
      EXPECT_EQ(line.back(), '\n');
    // A failure from byte 6 on allows no line, one from byte 20 at most two.
    EXPECT_LE(lines.size() * 7, fail_from);
  }
}

TEST(LogReader, ParsesLongLinesAsWholeOnes) {
  const std::string lines[] = {
      "EQP 10:20:30'045 MOTOR RUN OK seq=123\n",
      "   EQP\t 4294967297:+20:-30'00000000000000045 MOTORCYCLE RUNNINGFAST OKAY\r\n",
      "EQP 10:20:30'045MOTOR START\n",
      "X 1:2\n",
      std::string(3000, ' ') + "W " + std::string(500, '0') + "7:1:2'3 a b c\n",
  };
  // This line sets the same values as earlier_entry(), so the streamed entry and `whole` start
  // alike and must keep the same fields where a line supplies none.
  const std::string earlier = "OLD 01:02:03'004 A B C\n";
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 60));
    LogEntry whole = earlier_entry();
    const bool held_time = parse_piece(line, &whole);
    for (size_t buffer_size : {2, 3, 5, 8, 13, 4096}) {
      MemorySource source(earlier + line + "next 1:1:1'1 x\n");
      LogReader reader(&source, buffer_size);
      Piece piece;
      CarriedEntry streamed;
      ASSERT_TRUE(read_piece(&reader, &piece));
      parse_piece(&reader, &piece, &streamed);
      ASSERT_TRUE(read_piece(&reader, &piece));
      EXPECT_EQ(parse_piece(&reader, &piece, &streamed), held_time) << "buffer " << buffer_size;
      EXPECT_EQ(fields(streamed.get()), fields(whole)) << "buffer " << buffer_size;
      EXPECT_EQ(piece.offset, earlier.size());
      // The size counts the bytes in the log, CR and line feed included, not the shorter text that
      // copying hands out.
      EXPECT_EQ(piece.size, line.size());
      ASSERT_TRUE(read_piece(&reader, &piece));
      // However far parsing had to read into the long line, the next piece starts right behind it.
      EXPECT_EQ(piece.offset, earlier.size() + line.size()) << "buffer " << buffer_size;
    }
  }
}

}  // namespace
