// Copyright 2026 The gap_report authors.
//
// The runs of bytes that a record writes as they stand: most of a record is
// one. They are found 16 bytes at a time with SSE2, which every build of the
// program has (the 32-bit one too), else 8 at a time in a 64-bit word.

#ifndef GAP_REPORT_OUTPUTS_PLAIN_BYTES_H_
#define GAP_REPORT_OUTPUTS_PLAIN_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plain_bytes {

/// Whether a JSON string holds `byte` as it stands: printable ASCII but the
/// quote and the backslash.
inline bool is_json_plain(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

/// Whether CSV holds `byte` as it stands, quoted or not: ASCII but the
/// control characters other than the tab, which it writes as their pictures.
inline bool is_csv_text(unsigned char byte) {
  return (byte >= 0x20 || byte == '\t') && byte < 0x7F;
}

/// Whether a CSV field holds `byte` as it stands, unquoted: ASCII but the
/// separator, the quote and the control characters other than the tab.
inline bool is_csv_plain(unsigned char byte, unsigned char separator) {
  return is_csv_text(byte) && byte != separator && byte != '"';
}

/// Whether a spreadsheet would take a CSV field that starts with `byte` for
/// a formula: CSV writes it after a "'".
inline bool starts_formula(char byte) {
  return byte == '=' || byte == '+' || byte == '-' || byte == '@' || byte == '\t';
}

#if defined(__SSE2__)

/// A step's bits, one a byte.
using StepBits = unsigned;

/// The place in the step at `step` of the first byte of `found`, its bits
/// that are set: exact, one a byte.
template <typename IsPlain>
inline size_t first_found(StepBits found, const unsigned char*, IsPlain) {
  return static_cast<size_t>(__builtin_ctz(found));
}

/// The bits of the 16 bytes at `at` that are not plain.
inline unsigned json_specials(const unsigned char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // Signed, the bytes from 0x80 on are below 0x20 too.
  const __m128i outside = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                       _mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x7E)));
  const __m128i escaped = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(outside, escaped)));
}

inline __m128i csv_quote_bytes(__m128i bytes, unsigned char separator) {
  return _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(separator))),
                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
}

/// The bytes that are not CSV text: signed, those from 0x80 on are below
/// 0x20 too.
inline __m128i csv_control_bytes(__m128i bytes) {
  return _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')),
                                       _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))),
                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
}

inline unsigned csv_specials(const unsigned char* at, unsigned char separator) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(csv_quote_bytes(bytes, separator), csv_control_bytes(bytes))));
}

inline unsigned csv_text_specials(const unsigned char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<unsigned>(_mm_movemask_epi8(csv_control_bytes(bytes)));
}

inline unsigned csv_quote_specials(const unsigned char* at, unsigned char separator) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<unsigned>(_mm_movemask_epi8(csv_quote_bytes(bytes, separator)));
}

inline unsigned ascii_specials(const unsigned char* at) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
}

/// Steps' flags gathered over several steps, the bytes' comparisons as they
/// are: told apart only at the end.
using StepFlags = __m128i;
inline StepFlags no_flags() {
  return _mm_setzero_si128();
}
inline bool any_flag(StepFlags flags) {
  return _mm_movemask_epi8(flags) != 0;
}

/// Adds to `kept` the bytes of the 16 at `at` that keep a CSV field from
/// holding them as they stand, quoted or not (a quote, a byte that is not CSV
/// text), and to `quoting` those that have it quoted (the separator).
inline void add_csv_field_flags(const unsigned char* at, unsigned char separator, StepFlags* kept,
                                StepFlags* quoting) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  *kept = _mm_or_si128(
      *kept, _mm_or_si128(csv_control_bytes(bytes), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))));
  *quoting =
      _mm_or_si128(*quoting, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(separator))));
}

constexpr size_t kStep = 16;

#else

/// A step's bits, the high bit of each byte.
using StepBits = uint64_t;

constexpr uint64_t kOnes = ~uint64_t{0} / 255;
constexpr uint64_t kHighBits = kOnes * 0x80;

inline uint64_t load_word(const unsigned char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
inline uint64_t zero_bytes(uint64_t word) {
  return (word - kOnes) & ~word & kHighBits;
}
inline uint64_t bytes_equal(uint64_t word, unsigned char byte) {
  return zero_bytes(word ^ (kOnes * byte));
}

// Nonzero where some byte is not plain (which one is left to the bytewise look).
inline uint64_t json_specials(const unsigned char* at) {
  const uint64_t word = load_word(at);
  const uint64_t below = (word - kOnes * 0x20) & ~word & kHighBits;
  const uint64_t above = ((word + kOnes) | word) & kHighBits;
  return below | above | bytes_equal(word, '"') | bytes_equal(word, '\\');
}
inline uint64_t csv_quote_specials(const unsigned char* at, unsigned char separator) {
  const uint64_t word = load_word(at);
  return bytes_equal(word, separator) | bytes_equal(word, '"') | bytes_equal(word, '\r') |
         bytes_equal(word, '\n');
}
inline uint64_t ascii_specials(const unsigned char* at) {
  return load_word(at) & kHighBits;
}
// The tab among them, which the bytewise look lets through.
inline uint64_t csv_text_specials(const unsigned char* at) {
  const uint64_t word = load_word(at);
  const uint64_t below = (word - kOnes * 0x20) & ~word & kHighBits;
  return (word & kHighBits) | below | bytes_equal(word, 0x7F);
}
inline uint64_t csv_specials(const unsigned char* at, unsigned char separator) {
  return csv_text_specials(at) | csv_quote_specials(at, separator);
}

using StepFlags = uint64_t;
inline StepFlags no_flags() {
  return 0;
}
inline bool any_flag(StepFlags flags) {
  return flags != 0;
}
inline void add_csv_field_flags(const unsigned char* at, unsigned char separator, StepFlags* kept,
                                StepFlags* quoting) {
  *kept |= csv_text_specials(at) | bytes_equal(load_word(at), '"');
  *quoting |= bytes_equal(load_word(at), separator);
}

constexpr size_t kStep = 8;

/// The place in the step at `step` of the first byte that is not plain, where
/// the step's bits found one: they may tell of bytes after it that are plain,
/// so the step is looked at byte by byte.
template <typename IsPlain>
inline size_t first_found(StepBits, const unsigned char* step, IsPlain is_plain) {
  size_t at = 0;
  while (at < kStep && is_plain(step[at]))
    ++at;
  return at;
}

#endif

/// The length of the run at the start of `text` of bytes that `is_plain`
/// takes, found a step at a time by `specials`.
template <typename Specials, typename IsPlain>
size_t plain_run(std::string_view text, Specials specials, IsPlain is_plain) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t at = 0;
  while (at + kStep <= size && specials(bytes + at) == 0)
    at += kStep;
  // Short of a step from the end, with every byte before plain: the last
  // step, overlapping the one before, tells the rest.
  if (at + kStep > size && size >= kStep && specials(bytes + size - kStep) == 0) return size;
  while (at < size && is_plain(bytes[at]))
    ++at;
  return at;
}

/// Copies the run of bytes at the start of `text` that `is_plain` takes,
/// found a step at a time by `specials`, to `out`, and returns its length.
/// Bytes after the run may be copied too, but none is loaded past `text`,
/// nor stored past its copy: the last step overlaps the one before.
template <typename Specials, typename IsPlain>
size_t copy_plain_run(std::string_view text, Specials specials, IsPlain is_plain, char* out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  if (size < kStep) {
    size_t at = 0;
    for (; at < size && is_plain(bytes[at]); ++at)
      out[at] = text[at];
    return at;
  }
  for (size_t at = 0;; at += kStep) {
    const size_t from = at + kStep <= size ? at : size - kStep;
    std::memcpy(out + from, bytes + from, kStep);
    if (const StepBits found = specials(bytes + from); found != 0) {
      // The bytes of the step before `at` are plain: the first found lies after them.
      return from + first_found(found, bytes + from, is_plain);
    }
    if (from + kStep == size) return size;
  }
}

/// copy_plain_run() of the bytes a JSON string holds as they stand.
inline size_t copy_json_run(std::string_view text, char* out) {
  return copy_plain_run(
      text, [](const unsigned char* at) { return json_specials(at); },
      [](unsigned char byte) { return is_json_plain(byte); }, out);
}

/// Copies `text` to `out`, a step at a time, and returns the copy's end. No
/// byte past `text` is loaded, none past the copy's end stored.
inline char* copy_steps(std::string_view text, char* out) {
  const size_t size = text.size();
  if (size < kStep) {
    for (size_t at = 0; at < size; ++at)
      out[at] = text[at];
    return out + size;
  }
  for (size_t at = 0; at + kStep <= size; at += kStep)
    std::memcpy(out + at, text.data() + at, kStep);
  std::memcpy(out + size - kStep, text.data() + size - kStep, kStep);
  return out + size;
}

/// Copies `text` to `out`, a step at a time, where a CSV field holds each of
/// its bytes as it stands, quoted or not (no quote, nothing but CSV text:
/// csv_text_run()), and returns the copy's end, with `*quoted` telling
/// whether it holds `separator`; else returns null, some of it written. No
/// byte is loaded past `text`, nor stored past its copy.
inline char* copy_csv_text(std::string_view text, char separator, char* out, bool* quoted) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto sep = static_cast<unsigned char>(separator);
  const size_t size = text.size();
  if (size < kStep) {
    bool separated = false;
    for (size_t at = 0; at < size; ++at) {
      if (!is_csv_text(bytes[at]) || bytes[at] == '"') return nullptr;
      separated |= bytes[at] == sep;
      out[at] = text[at];
    }
    *quoted = separated;
    return out + size;
  }
  StepFlags kept = no_flags();
  StepFlags quoting = no_flags();
  for (size_t at = 0;; at += kStep) {
    // The last step overlaps the one before.
    const size_t from = at + kStep <= size ? at : size - kStep;
    add_csv_field_flags(bytes + from, sep, &kept, &quoting);
    std::memcpy(out + from, bytes + from, kStep);
    if (from + kStep == size) break;
  }
  *quoted = any_flag(quoting);
  return any_flag(kept) ? nullptr : out + size;
}

/// The length of the run of bytes at the start of `text` that a JSON string
/// holds as they stand.
inline size_t json_plain_run(std::string_view text) {
  return plain_run(
      text, [](const unsigned char* at) { return json_specials(at); },
      [](unsigned char byte) { return is_json_plain(byte); });
}

/// The length of the run of bytes at the start of `text` that an unquoted CSV
/// field holds as they stand.
inline size_t csv_plain_run(std::string_view text, char separator) {
  const auto sep = static_cast<unsigned char>(separator);
  return plain_run(
      text, [sep](const unsigned char* at) { return csv_specials(at, sep); },
      [sep](unsigned char byte) { return is_csv_plain(byte, sep); });
}

/// The length of the run of bytes at the start of `text` that CSV holds as
/// they stand, quoted or not.
inline size_t csv_text_run(std::string_view text) {
  return plain_run(
      text, [](const unsigned char* at) { return csv_text_specials(at); },
      [](unsigned char byte) { return is_csv_text(byte); });
}

/// The length of the run of ASCII bytes at the start of `text`.
inline size_t ascii_run(std::string_view text) {
  return plain_run(
      text, [](const unsigned char* at) { return ascii_specials(at); },
      [](unsigned char byte) { return byte < 0x80; });
}

/// The length of the run at the start of `text` of bytes that leave a CSV
/// field unquoted: any but the separator, the quote, CR and LF.
inline size_t csv_unquoted_run(std::string_view text, char separator) {
  const auto sep = static_cast<unsigned char>(separator);
  return plain_run(
      text, [sep](const unsigned char* at) { return csv_quote_specials(at, sep); },
      [sep](unsigned char byte) {
        return byte != sep && byte != '"' && byte != '\r' && byte != '\n';
      });
}

}  // namespace plain_bytes

#endif  // GAP_REPORT_OUTPUTS_PLAIN_BYTES_H_
