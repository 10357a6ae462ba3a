// Copyright 2026 The gap_report authors.
//
// The byte kernels (kernels.h) in plain 64-bit integer arithmetic, eight
// bytes at a time: the kernel that needs no instruction set beyond the
// build's baseline (SSE2 on x86, which the parser's 32-bit form uses in any
// kernel), and the plainest, which the others are held to.

#ifndef GAP_REPORT_SCAN_KERNELS_KERNELS_SWAR_H_
#define GAP_REPORT_SCAN_KERNELS_KERNELS_SWAR_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scan/kernel_types.h"

namespace kernels {
namespace swar {

inline ByteMasks classify_64(const unsigned char* at) {
  ByteMasks masks = {0, 0};
  // Eight bytes at a time, per byte and without carries between bytes.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kLow7 = 0x7F * kOnes;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  constexpr uint64_t kGather = 0x0102040810204080ull;  // bit 8i+7 to bit 56+i
  auto equal = [](uint64_t bytes, uint64_t c) {
    uint64_t x = bytes ^ (c * kOnes);
    return ~(((x & kLow7) + kLow7) | x) & kHigh;
  };
  for (int i = 0; i < 64; i += 8) {
    uint64_t bytes = load8(at + i);
    uint64_t low7 = bytes & kLow7;
    uint64_t from_tab =
        (low7 + (0x80 - '\t') * kOnes) & ~(low7 + (0x80 - '\r' - 1) * kOnes) & ~bytes & kHigh;
    masks.blanks |= ((((from_tab | equal(bytes, ' ')) >> 7) * kGather) >> 56) << i;
    masks.line_feeds |= (((equal(bytes, '\n') >> 7) * kGather) >> 56) << i;
  }
  return masks;
}

/// What 8 bytes must read: 'd' stands for a decimal digit, '?' for any byte,
/// any other character for itself.
struct BytePattern {
  uint64_t mask = 0;
  uint64_t value = 0;
  uint64_t digits = 0;  ///< 0xF0 in each digit byte

  constexpr explicit BytePattern(const char* pattern) {
    for (int i = 0; i < 8; ++i) {
      uint64_t c = static_cast<unsigned char>(pattern[i]);
      uint64_t shift = 8 * static_cast<uint64_t>(i);
      if (c == 'd') {
        mask |= 0xF0ull << shift;
        value |= 0x30ull << shift;
        digits |= 0xF0ull << shift;
      } else if (c != '?') {
        mask |= 0xFFull << shift;
        value |= c << shift;
      }
    }
  }

  bool matches(const unsigned char* at) const {
    // A digit byte reads 0x3N, and still does with 6 added (N below 10). Only
    // a byte that failed the first test can carry into the next one.
    constexpr uint64_t kSix = 0x0606060606060606ull;
    uint64_t bytes = load8(at);
    return (bytes & mask) == value &&
           ((bytes + ((digits >> 4) & kSix)) & digits) == (value & digits);
  }
};

inline bool is_time_of_day(const unsigned char* t) {
  static constexpr BytePattern kClock("dd:dd:dd");
  static constexpr BytePattern kMilliseconds("'ddd????");
  return kClock.matches(t) && kMilliseconds.matches(t + 8);
}

inline int32_t take_time(const unsigned char* t, TimeOfDay* time) {
  // Digit by digit, in 32-bit arithmetic that a 32-bit build does as well.
  auto digit = [t](int at) { return static_cast<int32_t>(t[at] & 0x0F); };
  time->hour = digit(0) * 10 + digit(1);
  time->minute = digit(3) * 10 + digit(4);
  time->second = digit(6) * 10 + digit(7);
  time->millisecond = digit(9) * 100 + digit(10) * 10 + digit(11);
  return milliseconds_of(*time);
}

inline const unsigned char* find_byte(const unsigned char* at, size_t size, unsigned char byte) {
  return static_cast<const unsigned char*>(std::memchr(at, byte, size));
}

}  // namespace swar
}  // namespace kernels

#endif  // GAP_REPORT_SCAN_KERNELS_KERNELS_SWAR_H_
