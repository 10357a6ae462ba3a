// Copyright 2026 The gap_report authors.
//
// Every body of the byte kernels that this build compiles, held to a plain
// byte-by-byte reading of the same bytes.

#include "kernels.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "byte_class.h"

namespace {

using kernels::ByteMasks;
using kernels::TimeOfDay;

// One row of function pointers per body lets the same checks run over whichever bodies the build
// has. The tests walk the rows of built_bodies(), hand a body's kernel the bytes and compare its
// answer with a bytewise reference or a table of expected values. The name goes into the failure
// trace, and the three pointers must be set, since the tests call them unconditionally.
struct Bodies {
  const char* name;
  ByteMasks (*classify_64)(const unsigned char*);
  bool (*is_time_of_day)(const unsigned char*);
  int32_t (*take_time)(const unsigned char*, TimeOfDay*);
};

/// The bodies built here; a body that gives only some kernels borrows the
/// others from the plain one.
std::vector<Bodies> built_bodies() {
  // These two rows exist in any build; the ones below depend on the instruction sets the compiler
  // was told to use, not on a check of the processor at run time.
  std::vector<Bodies> bodies = {
      {"swar", kernels::swar::classify_64, kernels::swar::is_time_of_day, kernels::swar::take_time},
      {"chosen", kernels::classify_64, kernels::is_time_of_day, kernels::take_time},
  };
#if defined(__SSE2__)
  bodies.push_back({"sse2", kernels::sse2::classify_64, kernels::sse2::is_time_of_day,
                    kernels::swar::take_time});
#endif
#if defined(__SSSE3__) && defined(__SSE4_1__)
  bodies.push_back({"sse41", kernels::swar::classify_64, kernels::swar::is_time_of_day,
                    kernels::sse41::take_time});
#endif
#if defined(__AVX2__)
  bodies.push_back({"avx2", kernels::avx2::classify_64, kernels::swar::is_time_of_day,
                    kernels::swar::take_time});
#endif
  return bodies;
}

// Bit i of a mask stands for at[i], so the first byte is the lowest bit. Exactly 64 bytes are
// read.
ByteMasks classify_bytewise(const unsigned char* at) {
  ByteMasks masks = {0, 0};
  for (int i = 0; i < 64; ++i) {
    // The one must be 64 bits wide: shifting a plain int for byte 40, say, would be undefined.
    if (is_blank(at[i])) masks.blanks |= uint64_t{1} << i;
    if (at[i] == '\n') masks.line_feeds |= uint64_t{1} << i;
  }
  return masks;
}

// Reads twelve bytes and checks the shape only, not the ranges: 99:99:99'999 passes.
bool is_time_of_day_bytewise(const unsigned char* t) {
  const char shape[] = "dd:dd:dd'ddd";
  for (int i = 0; i < 12; ++i) {
    if (shape[i] == 'd' ? !is_digit(t[i]) : t[i] != static_cast<unsigned char>(shape[i]))
      return false;
  }
  return true;
}

TEST(Kernels, ClassifyEveryByteValueInEveryPlace) {
  for (const Bodies& body : built_bodies()) {
    SCOPED_TRACE(body.name);
    // Each byte value at each place, among neighbours that are blanks, line
    // feeds and other bytes in turn, from an aligned start and from others.
    alignas(64) unsigned char room[64 + 8];
    // From start 7 the 64 bytes end at index 70, still inside the 72 of the room.
    for (const size_t start : {0, 1, 7}) {
      unsigned char* bytes = room + start;
      for (const char neighbour : {' ', '\n', 'x', '\0', '\r'}) {
        for (int at = 0; at < 64; ++at) {
          for (int value = 0; value < 256; ++value) {
            // Refilling the whole room removes the value of the previous round and also sets the
            // bytes just outside the 64, which must not show up in the masks.
            std::memset(room, neighbour, sizeof room);
            bytes[at] = static_cast<unsigned char>(value);
            const ByteMasks got = body.classify_64(bytes);
            const ByteMasks expected = classify_bytewise(bytes);
            ASSERT_EQ(got.blanks, expected.blanks)
                << "start " << start << ", byte " << at << " = " << value;
            ASSERT_EQ(got.line_feeds, expected.line_feeds)
                << "start " << start << ", byte " << at << " = " << value;
          }
        }
      }
    }
  }
}

TEST(Kernels, TimeCheckTakesOnlyDigitsAndMarks) {
  const std::string usual = "10:20:30'045    ";
  for (const Bodies& body : built_bodies()) {
    SCOPED_TRACE(body.name);
    // The loop runs over the four bytes after the time as well. The reference stops after twelve
    // bytes, so no value there may change a body's answer.
    for (size_t at = 0; at < usual.size(); ++at) {
      for (int value = 0; value < 256; ++value) {
        std::string time = usual;
        time[at] = static_cast<char>(value);
        const auto* t = reinterpret_cast<const unsigned char*>(time.data());
        ASSERT_EQ(body.is_time_of_day(t), is_time_of_day_bytewise(t))
            << "byte " << at << " = " << value;
      }
    }
  }
}

TEST(Kernels, TakeTimeGivesTheFieldsAndTheirStamp) {
  struct TimeCase {
    const char* text;
    TimeOfDay time;
    int32_t stamp_ms;
  };
  // The bytes after the time differ from case to case, so that any of them leaking into a field
  // shows. Fields are not limited to clock ranges: 99:99:99'999 gives 356400000 + 5940000 + 99000
  // + 999 = 362439999.
  const TimeCase cases[] = {
      {"00:00:00'000xxxx", {0, 0, 0, 0}, 0},
      {"10:20:30'045xxxx", {10, 20, 30, 45}, 37230045},
      {"23:59:59'999    ", {23, 59, 59, 999}, 86399999},
      {"99:99:99'999\0\0\0\0", {99, 99, 99, 999}, 362439999},
      {"01:02:03'004\xff\xff\xff\xff", {1, 2, 3, 4}, 3723004},
  };
  for (const Bodies& body : built_bodies()) {
    SCOPED_TRACE(body.name);
    for (const TimeCase& c : cases) {
      SCOPED_TRACE(std::string(c.text, 12));
      // Starting from -1 exposes a field the kernel leaves unwritten, even where 0 is expected.
      TimeOfDay time = {-1, -1, -1, -1};
      EXPECT_EQ(body.take_time(reinterpret_cast<const unsigned char*>(c.text), &time), c.stamp_ms);
      EXPECT_EQ(time.hour, c.time.hour);
      EXPECT_EQ(time.minute, c.time.minute);
      EXPECT_EQ(time.second, c.time.second);
      EXPECT_EQ(time.millisecond, c.time.millisecond);
      // The stamp worked out again from the fields must agree with the one take_time returned.
      EXPECT_EQ(kernels::milliseconds_of(time), c.stamp_ms);
    }
  }
}

}  // namespace
