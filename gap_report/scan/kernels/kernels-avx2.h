// Copyright 2026 The gap_report authors.
//
// The byte masks and the byte search (kernels.h) with AVX2, 32 bytes a step. The body carries
// its instruction set with it: it may be included in code for any other.

#ifndef GAP_REPORT_SCAN_KERNELS_KERNELS_AVX2_H_
#define GAP_REPORT_SCAN_KERNELS_KERNELS_AVX2_H_

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "scan/kernel_types.h"
#include "scan/kernels/kernels-sse2.h"

namespace kernels {
namespace avx2 {

__attribute__((target("avx2"))) inline ByteMasks classify_64(const unsigned char* at) {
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
    // In 32-bit halves, which a 32-bit build keeps in one register each.
    masks.blanks |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(blank))} << i;
    masks.line_feeds |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(feed))} << i;
  }
  return masks;
}

__attribute__((target("avx2"))) inline const unsigned char* find_byte(const unsigned char* at,
                                                                      size_t size,
                                                                      unsigned char byte) {
  const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
  size_t i = 0;
  for (; i + 128 <= size; i += 128) {
    __m256i found = _mm256_setzero_si256();
    for (size_t j = 0; j < 128; j += 32) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i + j));
      found = _mm256_or_si256(found, _mm256_cmpeq_epi8(bytes, wanted));
    }
    if (_mm256_movemask_epi8(found) != 0) break;  // among these 128
  }
  return sse2::find_byte(at + i, size - i, byte);
}

}  // namespace avx2
}  // namespace kernels

#endif  // GAP_REPORT_SCAN_KERNELS_KERNELS_AVX2_H_
