// Copyright 2026 The gap_report authors.
//
// What every body of the byte kernels (scan/kernels/kernels.h) gives and
// takes: the masks of a line's bytes and the fields of a time of day.

#ifndef GAP_REPORT_SCAN_KERNEL_TYPES_H_
#define GAP_REPORT_SCAN_KERNEL_TYPES_H_

#include <cstdint>
#include <cstring>

#include "scan/milliseconds.h"

namespace kernels {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte 0 must load lowest");

/// The blanks and the line feeds among 64 bytes of a line: bit i stands for
/// byte i.
struct ByteMasks {
  uint64_t blanks;
  uint64_t line_feeds;
};

/// The four fields of a time of day, hh:mm:ss'mmm.
struct TimeOfDay {
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t millisecond;
};

/// The bytes of a time of day, hh:mm:ss'mmm.
inline constexpr unsigned kTimeSize = 12;

/// The time of day in milliseconds. No field's range is checked; the sum
/// wraps around in 32 bits.
inline int32_t milliseconds_of(const TimeOfDay& time) {
  uint32_t ms = static_cast<uint32_t>(time.hour) * kMsPerHour +
                static_cast<uint32_t>(time.minute) * kMsPerMinute +
                static_cast<uint32_t>(time.second) * kMsPerSecond +
                static_cast<uint32_t>(time.millisecond);
  return static_cast<int32_t>(ms);
}

/// The index of the lowest set bit of `bits`, which is not 0. A 32-bit build
/// counts in the two halves itself, both at once: its compiler would call a
/// library function for a 64-bit count, or branch on a half that is 0 on one
/// line and not on the next.
inline unsigned lowest_bit(uint64_t bits) {
  if constexpr (sizeof(void*) < sizeof(uint64_t)) {
    const uint32_t low = static_cast<uint32_t>(bits);
    const uint32_t high = static_cast<uint32_t>(bits >> 32);
    // Bit 31 set changes no count below 32 and makes the count defined.
    const unsigned in_low = static_cast<unsigned>(__builtin_ctz(low | 0x80000000u));
    const unsigned in_high = 32 + static_cast<unsigned>(__builtin_ctz(high | 0x80000000u));
    return low != 0 ? in_low : in_high;
  } else {
    return static_cast<unsigned>(__builtin_ctzll(bits));
  }
}

inline uint64_t load8(const unsigned char* at) {
  uint64_t bytes;
  std::memcpy(&bytes, at, 8);
  return bytes;
}

// Each body gives, in its own namespace:
//
//   ByteMasks classify_64(const unsigned char* at);
//     The blanks (space, \t \n \v \f \r) and line feeds among the 64 bytes
//     from `at` on.
//   bool is_time_of_day(const unsigned char* t);
//     Whether the kTimeSize bytes at `t` read hh:mm:ss'mmm in decimal digits; 16
//     bytes from `t` on are loaded.
//   int32_t take_time(const unsigned char* t, TimeOfDay* time);
//     The fields of a time that is_time_of_day() accepted, and its
//     milliseconds_of(); 16 bytes from `t` on are loaded.
//   const unsigned char* find_byte(const unsigned char* at, size_t size,
//                                  unsigned char byte);
//     The first `byte` among the `size` bytes from `at` on, or null: what
//     memchr() does, which some C libraries do a byte at a time.

}  // namespace kernels

#endif  // GAP_REPORT_SCAN_KERNEL_TYPES_H_
