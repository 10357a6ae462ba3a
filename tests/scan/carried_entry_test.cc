// Copyright 2026 The gap_report authors.

#include "scan/carried_entry.h"

#include <string>

#include <gtest/gtest.h>

#include "log_test_helpers.h"

namespace {

TEST(CarriedEntry, HoldsWhatTheLinesLeftInTheEntry) {
  // A line of the usual shape sets its fields by the fast path: the lines
  // after it, of whatever shape, must find them as the general grammar would
  // have left them.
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
      // Words, numbers and blanks longer than the reader's buffer, in parts.
      usual + "E " + std::string(5000, '1') + "7:00:00'000 P Q R\n",
      usual + "E 10:0" + std::string(300, '0') + "9:00'000 P Q R\n",
      usual + std::string(5003, ' ') + "E 10:00:00'000 P Q R\n",
      usual + "E 10:00:00'000 P " + std::string(5001, 'q') + " R S\n",
      usual + std::string(4099, 'w') + " 10:00:00'000 P Q R\n",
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
      LogReader first_reader(&first);
      ASSERT_TRUE(read_piece(&first_reader, &piece));
      parse_piece(&first_reader, &piece, &carried);
      for (const std::string& line : lines_of(log, 4096))
        parse_piece(line, &expected);
      while (read_piece(&reader, &piece))
        parse_piece(&reader, &piece, &carried);
      EXPECT_EQ(carried.stamp_ms(), stamp_of(expected));
      EXPECT_EQ(fields(carried.get()), fields(expected));
    }
  }
}

TEST(CarriedEntry, ComparesEventWordAsTheEntryHoldsIt) {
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
    // The word is cut as the general grammar cuts it, and compares as its bytes do.
    EXPECT_EQ(carried.get().event_word.view(), expected.event_word.view());
    for (const char* word : words) {
      EXPECT_EQ(carried.get().event_word == word, carried.get().event_word.view() == word) << word;
    }
  }
}

}  // namespace

namespace {

TEST(CarriedEntry, StartsFromATimeCarriedAcrossMidnight) {
  // The day before ended at 23:50:12'345: 24 hours earlier in this day's terms.
  const int32_t carried = (23 * 3600 + 50 * 60 + 12) * 1000 + 345 - 24 * 3600 * 1000;
  const std::pair<std::string, int32_t> cases[] = {
      {"a note without a time\n", carried},
      {"EQP 00:20\n", (20 * 60 + 12) * 1000 + 345},  // seconds and milliseconds kept
      {"EQP 00:20:30'000 A B C\n", (20 * 60 + 30) * 1000},
  };
  for (const auto& [line, stamp_ms] : cases) {
    SCOPED_TRACE(line);
    MemorySource source(line);
    LogReader reader(&source);
    Piece piece;
    CarriedEntry entry;
    entry.start_from(carried);
    EXPECT_EQ(entry.stamp_ms(), carried);
    EXPECT_FALSE(entry.held_time());
    ASSERT_TRUE(read_piece(&reader, &piece));
    parse_piece(&reader, &piece, &entry);
    EXPECT_EQ(entry.stamp_ms(), stamp_ms);
  }
  CarriedEntry later;
  later.start_from(90000000);  // a stamp past the day, 25:00:00'000
  EXPECT_EQ(later.stamp_ms(), 90000000);
}

}  // namespace
