// Copyright 2026 The gap_report authors.
//
// The fast path of the parser. Nearly every line the equipment writes has
// one shape:
//   WORD hh:mm:ss'mmm WORD WORD WORD[ anything]
// with blanks between the parts, the fifth part ending before byte
// kUsualLineReach. Such a
// line is parsed from a bit mask of the blanks among its first 64 bytes; any
// other line goes the general way (log_entry.h), which gives the same result
// for these lines too.

#ifndef GAP_REPORT_SCAN_USUAL_LINE_H_
#define GAP_REPORT_SCAN_USUAL_LINE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <emmintrin.h>

#include "scan/kernel_types.h"
#include "scan/log_entry.h"
#include "scan/log_reader.h"

/// The usual line's fifth word ends before this byte: within the 64 bytes
/// of the blank mask, and early enough that the one-move copy of each word
/// (put_word()) loads no byte past kPieceReach.
inline constexpr unsigned kUsualLineReach = 59;
static_assert(kUsualLineReach <= 64, "the words' ends are bits of the blank mask");
// The fourth word, the longest move, starts two bytes or more before the
// fifth word's end.
static_assert(kUsualLineReach - 2 + sizeof(Word<11>) <= kPieceReach, "the moves stay within reach");

/// A 32-bit build reads a usual line from 32-bit views of its blanks that
/// start at most at bit 31: the time, kTimeSize bytes, must end within the
/// first view.
inline constexpr unsigned kHalvesTimeLimit = 32 - kernels::kTimeSize;

// The steps of the fast path that need no byte kernel, inline: the scan that
// each kernel compiles (scan/kernels/scan_loop_generic.h) joins them with its own.

/// Copies a word that starts at `at` in one move of the whole Word: its size
/// is set after. Bytes past the size are never read.
template <size_t Capacity>
inline void put_word(const unsigned char* at, unsigned length, Word<Capacity>* word) {
  static_assert(sizeof(Word<Capacity>) == 8 || sizeof(Word<Capacity>) == 16, "one move");
  std::memcpy(static_cast<void*>(word), at, sizeof(Word<Capacity>));
  word->size = static_cast<uint8_t>(std::min<unsigned>(length, Capacity));
}

/// Where the words among 64 bytes start and end, from their blanks: a word
/// starts at a byte that is no blank and follows a blank or opens the line;
/// it ends at a blank after a byte that is none.
struct WordEdges {
  uint64_t starts;
  uint64_t ends;

  explicit WordEdges(uint64_t blanks)
      : starts(~blanks & ((blanks << 1) | 1)), ends(blanks & ~((blanks << 1) | 1)) {}
};

/// Where a line of the usual shape holds its time and its fourth word.
struct UsualLine {
  const unsigned char* time;
  unsigned event_word_start;
  unsigned event_word_size;
};

/// locate_usual_line() on any line, for a 32-bit build, whose registers would
/// each hold half a mask: the word starts and ends are walked side by side, as
/// the two 64-bit lanes of one SSE2 register.
inline bool locate_usual_line_in_lanes(const unsigned char* line, size_t size, uint64_t blanks,
                                       UsualLine* usual) {
  const __m128i blank_bits =
      _mm_set_epi32(0, 0, static_cast<int>(blanks >> 32), static_cast<int>(blanks));
  const __m128i both = _mm_unpacklo_epi64(blank_bits, blank_bits);
  // Lane 0: a blank after a byte that is none (an end). Lane 1: a byte that
  // is no blank after a blank or at the start (a start).
  const __m128i after_blank = _mm_or_si128(_mm_slli_epi64(both, 1), _mm_set_epi32(0, 1, 0, 1));
  const __m128i lane0 = _mm_set_epi32(0, 0, -1, -1);
  const __m128i edges = _mm_or_si128(_mm_and_si128(lane0, _mm_andnot_si128(after_blank, both)),
                                     _mm_andnot_si128(lane0, _mm_andnot_si128(both, after_blank)));
  const __m128i all_ones = _mm_cmpeq_epi32(edges, edges);
  const auto drop_lowest = [all_ones](__m128i v) {
    return _mm_and_si128(v, _mm_add_epi64(v, all_ones));
  };
  const auto bits_in = [](__m128i v, int lane) {
    const __m128i half = lane == 0 ? v : _mm_srli_si128(v, 8);
    const uint32_t low = static_cast<uint32_t>(_mm_cvtsi128_si32(half));
    const uint32_t high = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_epi64(half, 32)));
    return uint64_t{high} << 32 | low;
  };
  const auto lowest_in = [bits_in](__m128i v, int lane) {
    return kernels::lowest_bit(bits_in(v, lane));
  };
  const __m128i second_on = drop_lowest(edges);
  const __m128i fourth_on = drop_lowest(drop_lowest(second_on));
  // The fifth word ends within the line and its first kUsualLineReach bytes. (Then each
  // lane below holds a bit.)
  const uint64_t fifth_end_on = bits_in(drop_lowest(fourth_on), 0);
  if (fifth_end_on == 0 ||
      kernels::lowest_bit(fifth_end_on) >= std::min<size_t>(size, kUsualLineReach)) {
    return false;
  }
  const unsigned time = lowest_in(second_on, 1);
  if (lowest_in(second_on, 0) != time + kernels::kTimeSize) return false;
  usual->time = line + time;
  usual->event_word_start = lowest_in(fourth_on, 1);
  usual->event_word_size = lowest_in(fourth_on, 0) - usual->event_word_start;
  return true;
}

/// The 32 bits of `bits` from bit `at` on, for `at` below 32.
inline uint32_t bits_from(uint64_t bits, unsigned at) {
  const uint32_t low = static_cast<uint32_t>(bits);
  const uint32_t high = static_cast<uint32_t>(bits >> 32);
  return (low >> at) | ((high << 1) << (31 - at));
}

/// locate_usual_line() for a 32-bit build. The usual line's first word is
/// short and its words after the time fit in 32 bytes: it is read from two
/// 32-bit views of the blanks, one from the first word's end on and one from
/// the time's end on. Any other line is left to
/// locate_usual_line_in_lanes(), which gives the same answer for every line.
inline bool locate_usual_line_in_halves(const unsigned char* line, size_t size, uint64_t blanks,
                                        UsualLine* usual) {
  const uint32_t low = static_cast<uint32_t>(blanks);
  // The first word opens the line and ends at its first blank.
  const unsigned first_end = static_cast<unsigned>(__builtin_ctz(low | 0x80000000u));
  if ((low & 1) != 0 || first_end >= kHalvesTimeLimit) {
    return locate_usual_line_in_lanes(line, size, blanks, usual);
  }
  // The time is the next word: after the blanks, kTimeSize bytes without one, then a blank.
  const unsigned time =
      first_end + static_cast<unsigned>(__builtin_ctz(~bits_from(blanks, first_end) | 0x80000000u));
  if (time >= kHalvesTimeLimit) return locate_usual_line_in_lanes(line, size, blanks, usual);
  const uint32_t from_time = bits_from(blanks, time);
  // kTimeSize bytes that are no blank, then one.
  constexpr uint32_t kTimeThenBlank = uint32_t{1} << kernels::kTimeSize;
  if ((from_time & ((kTimeThenBlank << 1) - 1)) != kTimeThenBlank) return false;
  // From the time's end on: its bit 0 is the second word's end.
  const unsigned time_end = time + kernels::kTimeSize;
  const uint32_t after_time = bits_from(blanks, time_end);
  const uint32_t ends = after_time & ~(after_time << 1);
  const uint32_t starts = ~after_time & (after_time << 1);
  uint32_t ends_on = ends & (ends - 1);  // from the third word's end on
  ends_on &= ends_on - 1;
  const uint32_t fifth_end_on = ends_on & (ends_on - 1);
  if (fifth_end_on == 0) {
    // The fourth or fifth word ends past this view.
    return locate_usual_line_in_lanes(line, size, blanks, usual);
  }
  const unsigned fifth_end = time_end + static_cast<unsigned>(__builtin_ctz(fifth_end_on));
  if (fifth_end >= std::min<size_t>(size, kUsualLineReach)) return false;
  const uint32_t fourth_start_on = starts & (starts - 1);
  usual->time = line + time;
  usual->event_word_start = time_end + static_cast<unsigned>(__builtin_ctz(fourth_start_on));
  usual->event_word_size =
      time_end + static_cast<unsigned>(__builtin_ctz(ends_on)) - usual->event_word_start;
  return true;
}

/// locate_usual_line() for a 64-bit build: the word starts and ends are walked
/// as masks.
inline bool locate_usual_line_by_masks(const unsigned char* line, size_t size, uint64_t blanks,
                                       UsualLine* usual) {
  const WordEdges edges(blanks);
  const uint64_t starts = edges.starts;
  const uint64_t ends = edges.ends;
  const uint64_t second_end_on = ends & (ends - 1);
  const uint64_t third_end_on = second_end_on & (second_end_on - 1);
  const uint64_t fourth_end_on = third_end_on & (third_end_on - 1);
  const uint64_t fifth_end_on = fourth_end_on & (fourth_end_on - 1);
  const uint64_t before_limit = (uint64_t{1} << std::min<size_t>(size, kUsualLineReach)) - 1;
  if ((fifth_end_on & before_limit) == 0) return false;

  // The second word is the time, hh:mm:ss'mmm, and must be nothing else.
  const uint64_t second_start_on = starts & (starts - 1);
  const unsigned time = kernels::lowest_bit(second_start_on);
  const unsigned time_end = kernels::lowest_bit(second_end_on);
  if (time_end != time + kernels::kTimeSize) return false;
  const uint64_t third_start_on = second_start_on & (second_start_on - 1);
  const uint64_t fourth_start_on = third_start_on & (third_start_on - 1);
  usual->time = line + time;
  usual->event_word_start = kernels::lowest_bit(fourth_start_on);
  usual->event_word_size = kernels::lowest_bit(fourth_end_on) - usual->event_word_start;
  return true;
}

/// Finds the time and fourth word of a line that has the usual shape if its
/// second word reads hh:mm:ss'mmm, which is for the kernel's
/// is_time_of_day() to tell; false for any other line. `blanks` marks the
/// blanks among the 64 bytes from `line` on, whatever lies past the line's
/// `size`.
inline bool locate_usual_line(const unsigned char* line, size_t size, uint64_t blanks,
                              UsualLine* usual) {
  if constexpr (sizeof(void*) < sizeof(uint64_t)) {
    return locate_usual_line_in_halves(line, size, blanks, usual);
  }
  return locate_usual_line_by_masks(line, size, blanks, usual);
}

/// Sets the time fields of `entry`.
inline void set_time(const kernels::TimeOfDay& time, LogEntry* entry) {
  entry->hour = time.hour;
  entry->minute = time.minute;
  entry->second = time.second;
  entry->millisecond = time.millisecond;
}

/// Where the first five words of a line of the usual shape
/// start and end, from the same `blanks`.
struct UsualWords {
  unsigned start[5];
  unsigned end[5];

  explicit UsualWords(uint64_t blanks) {
    const WordEdges edges(blanks);
    uint64_t starts = edges.starts;
    uint64_t ends = edges.ends;
    for (int part = 0; part < 5; ++part) {
      start[part] = kernels::lowest_bit(starts);
      end[part] = kernels::lowest_bit(ends);
      starts &= starts - 1;
      ends &= ends - 1;
    }
  }
  unsigned size(int part) const { return end[part] - start[part]; }
};

/// The unit word of a line of the usual shape found at `usual`, from its
/// `blanks`: the word after the time. The same as UsualWords' third, at the
/// cost of two bit scans.
inline void find_unit_word(const unsigned char* line, uint64_t blanks, const UsualLine& usual,
                           unsigned* start, unsigned* size) {
  const unsigned time_end = static_cast<unsigned>(usual.time - line) + kernels::kTimeSize;
  *start = time_end + kernels::lowest_bit(~blanks >> time_end);
  *size = kernels::lowest_bit(blanks >> *start);
}

/// Sets the words of a line of the usual shape but
/// event_word, from the same `blanks`. kPieceReach bytes from `line` on may
/// be loaded.
inline void take_other_words(const unsigned char* line, uint64_t blanks, LogEntry* entry) {
  const UsualWords words(blanks);
  put_word(line + words.start[0], words.size(0), &entry->first_word);
  put_word(line + words.start[2], words.size(2), &entry->unit_word);
  put_word(line + words.start[4], words.size(4), &entry->status_word);
}

/// Updates `entry` from a whole line of the usual shape, found at `usual`
/// with its `time` read; `blanks` are the line's, and kPieceReach bytes from
/// `line` on may be loaded. Unless `all_words`, the words but the event word
/// keep what they held.
inline void take_usual_line(const unsigned char* line, uint64_t blanks, const UsualLine& usual,
                            const kernels::TimeOfDay& time, LogEntry* entry,
                            bool all_words = true) {
  set_time(time, entry);
  put_word(line + usual.event_word_start, usual.event_word_size, &entry->event_word);
  if (all_words) take_other_words(line, blanks, entry);
}

#endif  // GAP_REPORT_SCAN_USUAL_LINE_H_
