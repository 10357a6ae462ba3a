// Copyright 2026 The gap_report authors.
//
// The byte kernels (kernels.h) with SSE2, 16 bytes a step: every x86-64
// processor has it.

#ifndef GAP_REPORT_KERNELS_SSE2_H_
#define GAP_REPORT_KERNELS_SSE2_H_

#include <emmintrin.h>

#include <cstdint>

#include "kernels-common.h"

namespace kernels {
namespace sse2 {

inline ByteMasks classify_64(const unsigned char* at) {
  ByteMasks masks = {0, 0};
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i to_lowest = _mm_set1_epi8(119);
  const __m128i above_controls = _mm_set1_epi8(-123);
  for (int i = 0; i < 64; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
    __m128i control = _mm_cmpgt_epi8(above_controls, _mm_add_epi8(bytes, to_lowest));
    __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), control);
    masks.blanks |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(blank))} << i;
    masks.line_feeds |=
        uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))} << i;
  }
  return masks;
}

/// The 16 bytes at `t` XORed with "00:00:00'000" and four zeros: in a time of
/// day, each digit gives its value and each mark 0.
inline __m128i time_digits(const unsigned char* t) {
  const __m128i zero_time =
      _mm_setr_epi8('0', '0', ':', '0', '0', ':', '0', '0', '\'', '0', '0', '0', 0, 0, 0, 0);
  return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)), zero_time);
}

inline bool is_time_of_day(const unsigned char* t) {
  // After time_digits() a digit is 0 to 9 and no other byte is, a mark is 0.
  // Each byte may then be at most its limit: 9 for a digit, 0 for a mark and
  // 0xFF for the four bytes after the time.
  const __m128i limits = _mm_setr_epi8(9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9, 9, -1, -1, -1, -1);
  __m128i off = time_digits(t);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(off, limits), limits)) == 0xFFFF;
}

}  // namespace sse2
}  // namespace kernels

#endif  // GAP_REPORT_KERNELS_SSE2_H_
