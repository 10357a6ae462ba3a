// Copyright 2026 The gap_report authors.

#include "carried_entry.h"

#include <string>

#include <gtest/gtest.h>

#include "log_test_helpers.h"

namespace {

// Parses every line twice: once as a string in one go, once streamed through a LogReader whose
// buffer may be far shorter than the line. The result, the fields and the piece's offset and size
// must not depend on the buffer.
TEST(LogReader, ParsesLongLinesAsWholeOnes) {
  const std::string lines[] = {
      "EQP 10:20:30'045 MOTOR RUN OK seq=123\n",
      "   EQP\t 4294967297:+20:-30'00000000000000045 MOTORCYCLE RUNNINGFAST OKAY\r\n",
      "EQP 10:20:30'045MOTOR START\n",
      "X 1:2\n",
      std::string(3000, ' ') + "W " + std::string(500, '0') + "7:1:2'3 a b c\n",
  };
  // These 23 bytes go through the streamed entry first, so that fields which a short line such as
  // "X 1:2" leaves alone hold the same values as those `whole` has from earlier_entry().
  const std::string earlier = "OLD 01:02:03'004 A B C\n";
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 60));
    LogEntry whole = earlier_entry();
    const bool held_time = parse_piece(line, &whole);
    // The buffers of 2 to 13 bytes are shorter than even the 23-byte earlier line, while 4096
    // takes in the whole source, 3554 bytes at its longest.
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
      // Checked after parse_piece, once the line has been parsed: the size counts leading blanks
      // and the line end too.
      EXPECT_EQ(piece.offset, earlier.size());
      EXPECT_EQ(piece.size, line.size());
      // Parsing must have used up the line to its newline; bytes left over would turn up here as a
      // piece with a smaller offset. After "X 1:2\n" the next line starts at 23 + 6 = 29.
      ASSERT_TRUE(read_piece(&reader, &piece));
      EXPECT_EQ(piece.offset, earlier.size() + line.size()) << "buffer " << buffer_size;
    }
  }
}

// One carried entry runs through a whole sequence while `expected` parses the same lines as
// strings. The two are compared at the end of the sequence, not after each line.
TEST(CarriedEntry, HoldsWhatTheLinesLeftInTheEntry) {
  // A line of the usual shape leaves its words to be cut out later: the lines
  // after it, of whatever shape, must find them as if they had been.
  const std::string usual = "EQP 10:20:30'045 MOTOR RUN OK seq=1\n";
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
    // The usual line is 36 bytes: 7 splits it, 64 holds it, and the line with 5000 blanks outgrows
    // even 4096.
    for (size_t buffer_size : {7, 64, 4096}) {
      SCOPED_TRACE(testing::Message() << "buffer " << buffer_size);
      MemorySource source(log);
      LogReader reader(&source, buffer_size);
      Piece piece;
      CarriedEntry carried;
      LogEntry expected = earlier_entry();
      // The carried entry starts where `expected` does.
      MemorySource first("OLD 01:02:03'004 A B C\n");
      LogReader first_reader(&first);
      ASSERT_TRUE(read_piece(&first_reader, &piece));
      parse_piece(&first_reader, &piece, &carried);
      for (const std::string& line : lines_of(log, 4096))
        parse_piece(line, &expected);
      while (read_piece(&reader, &piece))
        parse_piece(&reader, &piece, &carried);
      // Compared before get() is called, so the stamp must come out right from the carried entry
      // as the parsing left it.
      EXPECT_EQ(compute_stamp(carried), compute_stamp(expected));
      EXPECT_EQ(fields(carried.get()), fields(expected));
    }
  }
}

TEST(CarriedEntry, ComparesTailWord2AsTheEntryHoldsIt) {
  const char* const lines[] = {
      "EQP 10:20:30'045 MOTOR START OK\n",  "EQP 10:20:30'045 MOTOR STARTED OK\n",
      "EQP 10:20:30'045 MOTOR Start OK\n",  "EQP 10:20:30'045 MOTOR STAR OK\n",
      "EQP 10:20:30'045 MOTOR XSTART OK\n", "EQP 10:20:30'045 MOTOR ABCDEFGHIJKLMN OK\n",
      "EQP 10:20:30'045 START\n",           "X 1:2\n",
  };
  // "STAR" and "STARTED" share their first bytes with "START", "Start" differs from it in case
  // alone, and the 14-byte word of the lines meets its own first 11 and 12 bytes.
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
    // The word is cut as the general grammar cuts it, and compares as its bytes do.
    EXPECT_EQ(carried.get().tail_word_2.view(), expected.tail_word_2.view());
    for (const char* word : words) {
      // The expected answer comes from view(), so the check holds however many bytes the entry
      // keeps of a long word.
      EXPECT_EQ(carried.get().tail_word_2 == word, carried.get().tail_word_2.view() == word)
          << word;
    }
  }
}

}  // namespace
