// Copyright 2026 The gap_report authors.
//
// The byte kernels (kernels.h) with SSE2, 16 bytes a step: the baseline of
// both builds, every x86-64 processor and the 32-bit Windows program.

#ifndef GAP_REPORT_SCAN_KERNELS_KERNELS_SSE2_H_
#define GAP_REPORT_SCAN_KERNELS_KERNELS_SSE2_H_

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "scan/kernel_types.h"

namespace kernels {
namespace sse2 {

inline ByteMasks classify_64(const unsigned char* at) {
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i space = _mm_set1_epi8(' ');
  // A byte from \t to \r is a blank: shifted by kTabToLowest it is one of
  // the kBlankControls lowest signed bytes, and no other byte is.
  constexpr int kBlankControls = '\r' - '\t' + 1;
  constexpr int kTabToLowest = -128 - '\t' + 256;
  static_assert(static_cast<signed char>('\t' + kTabToLowest) == -128, "\\t lowest");
  const __m128i to_lowest = _mm_set1_epi8(static_cast<char>(kTabToLowest));
  const __m128i above_tab_to_cr = _mm_set1_epi8(static_cast<char>(-128 + kBlankControls));
  // Each half of the masks in 32 bits of its own, which a 32-bit build keeps
  // in one register.
  uint32_t blanks[2] = {0, 0};
  uint32_t line_feeds[2] = {0, 0};
  for (int i = 0; i < 64; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
    __m128i tab_to_cr = _mm_cmpgt_epi8(above_tab_to_cr, _mm_add_epi8(bytes, to_lowest));
    __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), tab_to_cr);
    blanks[i / 32] |= static_cast<uint32_t>(_mm_movemask_epi8(blank)) << (i % 32);
    line_feeds[i / 32] |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))
                          << (i % 32);
  }
  return {uint64_t{blanks[1]} << 32 | blanks[0], uint64_t{line_feeds[1]} << 32 | line_feeds[0]};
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

inline const unsigned char* find_byte(const unsigned char* at, size_t size, unsigned char byte) {
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
  size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    __m128i found = _mm_setzero_si128();
    for (size_t j = 0; j < 64; j += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i + j));
      found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, wanted));
    }
    if (_mm_movemask_epi8(found) != 0) break;  // among these 64
  }
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted));
    if (found != 0) return at + i + __builtin_ctz(static_cast<unsigned>(found));
  }
  for (; i < size; ++i) {
    if (at[i] == byte) return at + i;
  }
  return nullptr;
}

}  // namespace sse2
}  // namespace kernels

#endif  // GAP_REPORT_SCAN_KERNELS_KERNELS_SSE2_H_
