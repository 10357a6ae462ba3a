// Copyright 2026 The gap_report authors.
//
// The reading of a time (kernels.h) with SSSE3 and SSE4.1, in one register.
// The body carries its instruction set with it: it may be included in code
// for any other.

#ifndef GAP_REPORT_SCAN_KERNELS_KERNELS_SSE41_H_
#define GAP_REPORT_SCAN_KERNELS_KERNELS_SSE41_H_

#include <smmintrin.h>
#include <tmmintrin.h>

#include <cstdint>

#include "scan/kernel_types.h"
#include "scan/kernels/kernels-sse2.h"

namespace kernels {
namespace sse41 {

__attribute__((target("ssse3,sse4.1"))) inline int32_t take_time(const unsigned char* t,
                                                                 TimeOfDay* time) {
  // The digits' values from time_digits() are moved into pairs, two bytes
  // of zeros after each but the last, and weighed ten and one: hours,
  // minutes, seconds and the first two millisecond digits in 16-bit lanes,
  // the last millisecond digit in a lane of its own. Neighbouring lanes
  // weighed one and zero, or ten and one for the milliseconds, give the four
  // fields in 32-bit lanes, in TimeOfDay's order.
  const __m128i into_pairs = _mm_setr_epi8(0, 1, -1, -1, 3, 4, -1, -1, 6, 7, -1, -1, 9, 10, -1, 11);
  const __m128i pair_weights = _mm_setr_epi8(10, 1, 0, 0, 10, 1, 0, 0, 10, 1, 0, 0, 10, 1, 0, 1);
  const __m128i field_weights = _mm_setr_epi16(1, 0, 1, 0, 1, 0, 10, 1);
  const __m128i ms_per_unit = _mm_setr_epi32(kMsPerHour, kMsPerMinute, kMsPerSecond, 1);
  __m128i digits = sse2::time_digits(t);
  __m128i pairs = _mm_maddubs_epi16(_mm_shuffle_epi8(digits, into_pairs), pair_weights);
  __m128i fields = _mm_madd_epi16(pairs, field_weights);
  int32_t values[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(values), fields);
  time->hour = values[0];
  time->minute = values[1];
  time->second = values[2];
  time->millisecond = values[3];
  // The stamp: each field in milliseconds, summed across the lanes.
  __m128i ms = _mm_mullo_epi32(fields, ms_per_unit);
  ms = _mm_add_epi32(ms, _mm_shuffle_epi32(ms, 0x4E));
  ms = _mm_add_epi32(ms, _mm_shuffle_epi32(ms, 0xB1));
  return _mm_cvtsi128_si32(ms);
}

}  // namespace sse41
}  // namespace kernels

#endif  // GAP_REPORT_SCAN_KERNELS_KERNELS_SSE41_H_
