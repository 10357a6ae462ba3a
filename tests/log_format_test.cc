// Copyright 2026 The gap_report authors.

#include "log_format.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory_source.h"

namespace {

/// All fields of an entry, '|' between them.
std::string fields(const LogEntry& e) {
  // The separators keep empty words visible, as in "|0|0|0|0|||", and going through view() keeps
  // NUL bytes inside a word.
  return std::string(e.first_word.view()) + "|" + std::to_string(e.hour) + "|" +
         std::to_string(e.minute) + "|" + std::to_string(e.second) + "|" +
         std::to_string(e.millisecond) + "|" + std::string(e.tail_word_1.view()) + "|" +
         std::string(e.tail_word_2.view()) + "|" + std::string(e.tail_word_3.view());
}

/// The entry as an earlier line left it.
LogEntry earlier_entry() {
  // The eight values differ from one another, so a field that a later line leaves alone can be
  // told apart in the output of fields().
  LogEntry entry;
  parse_piece("OLD 01:02:03'004 A B C\n", &entry);
  return entry;
}

/// A string literal with the NUL bytes it holds.
template <size_t N>
std::string bytes(const char (&text)[N]) {
  // N counts the terminating NUL, which is dropped. Building the string from the pointer alone
  // would stop at the first NUL inside the text.
  return std::string(text, N - 1);
}

// The expected text is in the form fields() writes, for an entry that started as earlier_entry().
struct ParseCase {
  std::string line;
  std::string expected;
  /// The line supplies the whole time, hours to milliseconds.
  bool held_time;
};

TEST(ParsePiece, TakesWhatTheLineSuppliesAndKeepsTheRest) {
  // The expectations below rest on this starting entry, so it is checked before anything else.
  ASSERT_EQ(fields(earlier_entry()), "OLD|1|2|3|4|A|B|C");
  // Fields are filled from left to right until one does not fit, and the rest keep the earlier
  // values. In "10 :20" the blank before the colon stops the parse after the hour, which leaves
  // 10|2|3|4|A|B|C, while a blank before a number is skipped. Numbers wrap at 32 bits: 4294967297
  // becomes 1. The first and the second tail word are cut at 11 bytes, the other two at 7. Missing
  // tail words do not make the result false; only the time counts for it.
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
    // Parsing changes the entry in place, so each parser gets a new one; otherwise values from one
    // case would pass for kept ones in the next.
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
    // The padding makes the filler at least as long as the array, even when the other text is
    // empty, so this copy never reads past it.
    std::memcpy(word.bytes, filler.data(), sizeof(word.bytes));
    // The held text goes over the filler, so this copy must come second. With "STAR" held against
    // "START" the bytes still read START, and only the size of 4 makes the two unequal.
    std::memcpy(word.bytes, c.held.data(), c.held.size());
    word.size = static_cast<uint8_t>(c.held.size());
    EXPECT_EQ(word == c.other, c.equal);
    EXPECT_EQ(word != c.other, !c.equal);
  }
  Word<11> nul_word;
  std::memcpy(nul_word.bytes, "ST\0RT", 5);
  nul_word.size = 5;
  // The explicit length carries the text past its NUL. Together with the next check, which differs
  // only in the last byte, it shows that comparison does not end at a NUL.
  EXPECT_TRUE(nul_word == std::string_view("ST\0RT", 5));
  EXPECT_FALSE(nul_word == std::string_view("ST\0RX", 5));
}

TEST(ParsePiece, StartsFromZerosAndEmptyWords) {
  LogEntry entry;
  EXPECT_EQ(fields(entry), "|0|0|0|0|||");
  // The word is exactly 11 bytes long, the most the first word holds, so it comes out uncut. With
  // no time after it, the numbers stay zero.
  parse_piece("only-a-word\n", &entry);
  EXPECT_EQ(fields(entry), "only-a-word|0|0|0|0|||");
}

TEST(ParsePiece, UsualShapeGivesWhatTheBytewiseParserGives) {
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
      "EQP 10:20:30'0\xfa"
      "5 A B C\n",
      "EQP 10:20:3\xfa'045 A B C\n",
      "VERYLONGFIRSTWORD 10:20:30'045 LONGTAILWORD ANOTHERLONGWORD X\n",
      "EQP 10:20:30'045 START STARTED START\n",
  };
  // The third word ending well before, at and after the 59th and the 64th byte.
  for (size_t size = 50; size <= 68; ++size) {
    // This prefix is 35 bytes long, and `size` counts the whole line with its line feed. At size
    // 64 the first variant has a third word of 28 bytes ending at the 63rd byte; the second has
    // 26, followed by a blank, "z" and the line feed. The subtractions are unsigned, so the prefix
    // must stay shorter than the smallest size less 3.
    std::string line = "EQUIPMENT 10:20:30'045 MOTOR START ";
    lines.push_back(line + std::string(size - line.size() - 1, 'x') + "\n");
    lines.push_back(line + std::string(size - line.size() - 3, 'y') + " z\n");
  }
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // Both entries start alike, so comparing them also shows whether the two parsers leave the
    // same fields untouched.
    LogEntry fast = earlier_entry();
    LogEntry bytewise = earlier_entry();
    EXPECT_EQ(parse_piece(line, &fast), parse_piece_bytewise(line, &bytewise));
    EXPECT_EQ(fields(fast), fields(bytewise));
  }
}

TEST(ParsePiece, AnyByteInTheTimeGivesWhatTheBytewiseParserGives) {
  // Every byte value in every place of the time and of the blanks around it.
  const std::string usual = "EQP 10:20:30'045 MOTOR RUN OK\n";
  // Place 3 is the blank before the time, 4 to 15 are its twelve bytes, and 16 is the blank after
  // it.
  for (size_t at = 3; at <= 16; ++at) {
    for (int value = 0; value < 256; ++value) {
      std::string line = usual;
      // The value 10 puts a line feed inside the line; the two parsers must agree on that as well.
      line[at] = static_cast<char>(value);
      SCOPED_TRACE(testing::Message() << "byte " << at << " = " << value);
      LogEntry fast = earlier_entry();
      LogEntry bytewise = earlier_entry();
      ASSERT_EQ(parse_piece(line, &fast), parse_piece_bytewise(line, &bytewise));
      ASSERT_EQ(fields(fast), fields(bytewise));
    }
  }
}

struct StampCase {
  int32_t hour, minute, second, millisecond;
  int32_t stamp;
};

TEST(ComputeStamp, CountsMillisecondsAndWrapsAround) {
  // The sum is taken modulo 2^32 and read as signed. 596:31:23'648 is 2147483648 ms, one more than
  // an int32_t holds, and so gives INT32_MIN; 1000 hours are 3600000000 ms, less 4294967296 is
  // -694967296. Minutes and seconds are not held to 59: 75 minutes count as 4500000.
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
    // The fields are set directly rather than parsed, so the result depends on compute_stamp
    // alone.
    LogEntry entry;
    entry.hour = c.hour;
    entry.minute = c.minute;
    entry.second = c.second;
    entry.millisecond = c.millisecond;
    EXPECT_EQ(compute_stamp(entry), c.stamp);
  }
}

/// Every line of `log` as the reader gives it, read through a buffer of
/// `buffer_size` bytes with reads of at most `read_limit` bytes.
std::vector<std::string> lines_of(const std::string& log, size_t buffer_size,
                                  size_t read_limit = SIZE_MAX) {
  MemorySource source(log);
  // Set before the reader exists, so the limit applies from the very first read.
  source.limit_reads_to(read_limit);
  LogReader reader(&source, buffer_size);
  std::vector<std::string> lines;
  Piece piece;
  CarriedEntry entry;
  while (read_piece(&reader, &piece)) {
    // The parse comes between reading a piece and copying it, and it gets the piece by pointer.
    // The tests below keep the same order of read, parse and then use of the piece.
    parse_piece(&reader, &piece, &entry);
    std::string line;
    // The copy may hand the line over in several parts, as for one longer than the buffer, so the
    // parts are appended.
    EXPECT_TRUE(reader.copy(piece, [&](std::string_view part) { line += part; }));
    lines.push_back(line);
  }
  // The loop ends in the same way at the end of the log and at a read error; only failed() tells
  // them apart.
  EXPECT_FALSE(reader.failed());
  return lines;
}

struct ReaderCase {
  const char* name;
  std::string log;
  std::vector<std::string> lines;
};

TEST(LogReader, HandsOutTextModeLinesWhateverTheBufferSize) {
  const std::string long_line = std::string(1000, 'x') + "\n";
  // Of the CRs, only one directly before a line feed is dropped, so "a\r\r\n" keeps its first.
  // Ctrl-Z ends the log wherever it stands: the bytes before it come out as a last line without a
  // line feed, and a CR before it stays. Literals are split after \x1a because a following a or c
  // would be read as part of the hexadecimal escape.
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
      EXPECT_EQ(lines_of(c.log, buffer_size), c.lines);
      // Short reads split the log where a large buffer would not: in threes, "a\r\nbb\r\n" arrives
      // as "a\r\n", "bb\r" and "\n", which parts the second CR from its line feed.
      EXPECT_EQ(lines_of(c.log, buffer_size, 3), c.lines);
    }
  }
}

TEST(LogReader, ParsesLongLinesAsWholeOnes) {
  // These hold words, numbers and runs of blanks longer than the small buffers, so a field has to
  // be put together across refills. The last has 3000 blanks and then an hour of 500 zeros and a
  // 7, which must still come out as 7.
  const std::string lines[] = {
      "EQP 10:20:30'045 MOTOR RUN OK seq=123\n",
      "   EQP\t 4294967297:+20:-30'00000000000000045 MOTORCYCLE RUNNINGFAST OKAY\r\n",
      "EQP 10:20:30'045MOTOR START\n",
      "X 1:2\n",
      std::string(3000, ' ') + "W " + std::string(500, '0') + "7:1:2'3 a b c\n",
  };
  const std::string earlier = "OLD 01:02:03'004 A B C\n";
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 60));
    LogEntry whole = earlier_entry();
    // Parsing the line in one go gives the reference for the entry and for the result.
    const bool held_time = parse_piece(line, &whole);
    for (size_t buffer_size : {2, 3, 5, 8, 13, 4096}) {
      // The line before gives the streamed entry the same start as `whole`; the line after shows
      // where the reader goes on.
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
      // The size counts the bytes in the log, so a CR LF ending counts as two here although
      // copying gives only the line feed.
      EXPECT_EQ(piece.size, line.size());
      ASSERT_TRUE(read_piece(&reader, &piece));
      // The next piece must start right behind the long line, with nothing of it left over and
      // nothing skipped.
      EXPECT_EQ(piece.offset, earlier.size() + line.size()) << "buffer " << buffer_size;
    }
  }
}

TEST(CarriedEntry, HoldsWhatTheLinesLeftInTheEntry) {
  // A line of the usual shape leaves its words to be cut out later: the lines
  // after it, of whatever shape, must find them as if they had been.
  const std::string usual = "EQP 10:20:30'045 MOTOR RUN OK seq=1\n";
  // The lines after the usual one replace all, some or none of what it left. After "X 1:2" the
  // entry must read X|1|2|30|45|MOTOR|RUN|OK, and after "E 10:00:00'000 P Q" the last word is
  // still OK. The run of 5000 blanks makes a line longer than the largest buffer below.
  const std::string sequences[] = {
      usual,
      usual + "CTRL 11:00:00'000 DOOR OPEN DONE\n",
      usual + "X 1:2\n",
      usual + "   \n" + "\n",
      usual + "E 10:00:00'000 P Q\n",
      usual + "E 10:00:00'000 P\n",
      usual + "word-only\n",
      usual + "E 10:00:00'000 START\n" + usual,
      usual + "E 10:00:00'000 P Q R" + std::string(100, 'x') + "\n",
      usual + "E 10:00:00'000 P Q" + std::string(5000, ' ') + "\n",
      usual + "CTRL 11:00:00'000 DOOR OPEN DONE\r\n" + "Y 3\r\n",
      usual + "LAST 12:00:00'000 ONE TWO",
  };
  for (const std::string& log : sequences) {
    SCOPED_TRACE(log.substr(0, 80));
    for (size_t buffer_size : {7, 64, 4096}) {
      SCOPED_TRACE(testing::Message() << "buffer " << buffer_size);
      MemorySource source(log);
      LogReader reader(&source, buffer_size);
      Piece piece;
      CarriedEntry carried;
      LogEntry expected = earlier_entry();
      // The carried entry starts where `expected` does.
      MemorySource first("OLD 01:02:03'004 A B C\n");
      // The carried entry is filled through one reader and goes on with another. Both stay alive
      // until the last comparison, as words may be cut out that late.
      LogReader first_reader(&first);
      ASSERT_TRUE(read_piece(&first_reader, &piece));
      parse_piece(&first_reader, &piece, &carried);
      // The reference parses whole lines into a plain entry, where nothing is put off until later.
      for (const std::string& line : lines_of(log, 4096))
        parse_piece(line, &expected);
      // Nothing asks for the words between the lines, so whatever is still to be cut out has to
      // survive the following reads.
      while (read_piece(&reader, &piece))
        parse_piece(&reader, &piece, &carried);
      // The stamp is asked for before get(), so it must be right without the words having been cut
      // out.
      EXPECT_EQ(compute_stamp(carried), compute_stamp(expected));
      EXPECT_EQ(fields(carried.get()), fields(expected));
    }
  }
}

TEST(CarriedEntry, ComparesTailWord2AsTheEntryHoldsIt) {
  // The 14-letter word is held as its first 11 bytes, so it must equal ABCDEFGHIJK but not
  // ABCDEFGHIJKL. The last two lines supply no second tail word, so there the earlier B must
  // match.
  const char* const lines[] = {
      "EQP 10:20:30'045 MOTOR START OK\n",  "EQP 10:20:30'045 MOTOR STARTED OK\n",
      "EQP 10:20:30'045 MOTOR Start OK\n",  "EQP 10:20:30'045 MOTOR STAR OK\n",
      "EQP 10:20:30'045 MOTOR XSTART OK\n", "EQP 10:20:30'045 MOTOR ABCDEFGHIJKLMN OK\n",
      "EQP 10:20:30'045 START\n",           "X 1:2\n",
  };
  const char* const words[] = {"START",       "STARTED",      "Start", "STAR",
                               "ABCDEFGHIJK", "ABCDEFGHIJKL", "B",     ""};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    MemorySource source(std::string("OLD 01:02:03'004 A B C\n") + line);
    LogReader reader(&source);
    Piece piece;
    CarriedEntry carried;
    while (read_piece(&reader, &piece))
      parse_piece(&reader, &piece, &carried);
    LogEntry expected = earlier_entry();
    parse_piece(line, &expected);
    // Asked before anything cuts the words out, then after.
    for (const char* word : words)
      EXPECT_EQ(carried.tail_word_2_is(word), expected.tail_word_2 == word) << word;
    // This call belongs between the two loops: it has the words cut out, so moving it up would
    // leave the first loop testing the same state as the second.
    EXPECT_EQ(carried.get().tail_word_2.view(), expected.tail_word_2.view());
    for (const char* word : words)
      EXPECT_EQ(carried.tail_word_2_is(word), expected.tail_word_2 == word) << word;
  }
}

TEST(LogReader, StopsAtAReadError) {
  // The log is 21 bytes, three lines of 7. Offsets 0 to 6 fail before the first line is complete,
  // 6 just at its line feed, and 20 at the line feed of the last line.
  for (uint64_t fail_from : {0, 1, 5, 6, 20}) {
    SCOPED_TRACE(fail_from);
    MemorySource source("line 1\nline 2\nline 3\n");
    source.fail_from(fail_from);
    LogReader reader(&source, 4);
    Piece piece;
    CarriedEntry entry;
    std::vector<std::string> lines;
    while (read_piece(&reader, &piece)) {
      parse_piece(&reader, &piece, &entry);
      std::string line;
      // An error can also turn up after read_piece succeeded, during the parse or the copy. Either
      // way the line is dropped before it is stored, since it may be cut short.
      if (reader.failed() || !reader.copy(piece, [&](std::string_view part) { line += part; }))
        break;
      lines.push_back(line);
    }
    EXPECT_TRUE(reader.failed());
    // Lines read before the failure are whole; a cut line never comes out.
    for (const std::string& line : lines)
      EXPECT_EQ(line.back(), '\n');
    // A line counts only if its 7 bytes lie before the failure: at most two lines for offset 20,
    // none for offset 6.
    EXPECT_LE(lines.size() * 7, fail_from);
  }
}

}  // namespace
