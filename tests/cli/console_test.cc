// Copyright 2026 The gap_report authors.

#include "cli/console.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "string_console.h"

namespace {

/// Every byte get() gives until EOF, as numbers.
std::string drain(Console* console) {
  std::string got;
  for (int c = console->get(); c != EOF; c = console->get())
    got += std::to_string(c) + " ";
  return got;
}

TEST(Console, GivesBytesPutBackLastInFirstOutBeforeTheAnswers) {
  StringConsole console("ab");
  EXPECT_EQ(console.get(), 'a');
  // The reader of a number puts back up to two bytes, the later one first.
  console.unget('1');
  console.unget('e');
  EXPECT_EQ(console.get(), 'e');
  console.unget('+');
  EXPECT_EQ(drain(&console), "43 49 98 ");
  EXPECT_EQ(console.get(), EOF);
}

TEST(Console, GivesEveryByteValueAsAnUnsignedChar) {
  // Bytes above 0x7F must not come back negative, nor 0xFF as EOF, whether
  // read or put back.
  StringConsole console(std::string("\xff\x80\0", 3));
  EXPECT_EQ(console.get(), 0xFF);
  console.unget(0xFF);
  EXPECT_EQ(drain(&console), "255 128 0 ");
}

}  // namespace
