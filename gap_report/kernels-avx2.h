// Copyright 2026 The gap_report authors.
//
// The byte masks (kernels.h) with AVX2, 32 bytes a step.

#ifndef GAP_REPORT_KERNELS_AVX2_H_
#define GAP_REPORT_KERNELS_AVX2_H_

#include <immintrin.h>

#include <cstdint>

#include "kernels-common.h"

namespace kernels {
namespace avx2 {

inline ByteMasks classify_64(const unsigned char* at) {
  ByteMasks masks = {0, 0};
  // A byte is a blank when looking it up by its low four bits in this table
  // gives it back: the table holds each blank at its low four bits and 0xFF,
  // which no byte of those low bits equals, everywhere else. (A byte with the
  // high bit set looks up 0.) The six blanks fit no simpler compare; the
  // line feed is compared directly.
  const __m256i blanks_by_low_bits =
      _mm256_setr_epi8(' ', -1, -1, -1, -1, -1, -1, -1, -1, '\t', '\n', '\v', '\f', '\r', -1, -1,
                       ' ', -1, -1, -1, -1, -1, -1, -1, -1, '\t', '\n', '\v', '\f', '\r', -1, -1);
  const __m256i feeds = _mm256_set1_epi8('\n');
  for (int i = 0; i < 64; i += 32) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
    __m256i blank = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(blanks_by_low_bits, bytes), bytes);
    __m256i feed = _mm256_cmpeq_epi8(feeds, bytes);
    masks.blanks |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(blank))} << i;
    masks.line_feeds |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(feed))} << i;
  }
  return masks;
}

}  // namespace avx2
}  // namespace kernels

#endif  // GAP_REPORT_KERNELS_AVX2_H_
