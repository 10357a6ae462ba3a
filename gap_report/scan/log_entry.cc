// Copyright 2026 The gap_report authors.

#include "scan/log_entry.h"

#include <cstring>

#include "scan/byte_class.h"
#include "scan/kernels/kernels.h"
#include "scan/log_reader.h"

namespace {

/// Whether the eight bytes of `word` are all digits: each 0x30 to 0x39.
inline bool all_digits(uint64_t word) {
  constexpr uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0u;
  constexpr uint64_t kZeros = 0x3030303030303030u;
  return (word & kHighNibbles) == kZeros && ((word + 0x0606060606060606u) & kHighNibbles) == kZeros;
}

/// The value of eight digits, the first in the lowest byte.
inline uint32_t eight_digits(uint64_t word) {
  word -= 0x3030303030303030u;
  word = word * 10 + (word >> 8);
  return static_cast<uint32_t>((((word & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
                                (((word >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
                               32);
}

/// Adds the digits from `*at` on, up to `end` or the first byte that is not
/// one, to `magnitude` in 32-bit wrap-around arithmetic; `*at` moves past
/// them. Sixteen at a time: a number of gigabytes costs what reading it costs.
uint32_t add_digits(const unsigned char** at, const unsigned char* end, uint32_t magnitude) {
  // 10^16 and 10^8, wrapped as the magnitude wraps.
  constexpr uint32_t kTenTo16 = static_cast<uint32_t>(10000000000000000ull);
  constexpr uint32_t kTenTo8 = 100000000u;
  const unsigned char* in = *at;
  for (; end - in >= 16; in += 16) {
    uint64_t first, second;
    std::memcpy(&first, in, 8);
    std::memcpy(&second, in + 8, 8);
    if (!all_digits(first) || !all_digits(second)) break;
    magnitude = magnitude * kTenTo16 + (eight_digits(first) * kTenTo8 + eight_digits(second));
  }
  for (; end - in >= 8; in += 8) {
    uint64_t word;
    std::memcpy(&word, in, 8);
    if (!all_digits(word)) break;
    magnitude = magnitude * kTenTo8 + eight_digits(word);
  }
  for (; in != end && is_digit(*in); ++in)
    magnitude = magnitude * 10u + static_cast<uint32_t>(*in - '0');
  *at = in;
  return magnitude;
}

/// Walks a line held whole in memory.
struct SpanCursor {
  const unsigned char* at;
  const unsigned char* end;

  bool more() const { return at != end; }
  unsigned char peek() const { return *at; }
  void skip() { ++at; }
  /// Adds the digits from here on to `magnitude`, as add_digits().
  uint32_t take_digits(uint32_t magnitude) { return add_digits(&at, end, magnitude); }
  /// Skips the bytes that are blank (or not, as `blank` says) from here on.
  void skip_run(bool blank) {
    while (at != end && is_blank(*at) == blank)
      ++at;
  }
};

/// Walks a line that does not fit in the reader's buffer, part by part.
struct StreamCursor {
  LogReader* log;
  Piece* piece;
  const unsigned char* at;
  const unsigned char* end;

  bool more() {
    while (at == end) {
      if (!log->read_more(piece)) return false;
      at = reinterpret_cast<const unsigned char*>(piece->text.data());
      end = at + piece->text.size();
    }
    return true;
  }
  unsigned char peek() const { return *at; }
  void skip() { ++at; }
  /// Adds the digits of this part from here on to `magnitude`.
  uint32_t take_digits(uint32_t magnitude) { return add_digits(&at, end, magnitude); }
  /// Skips the bytes of this part that are blank (or not, as `blank` says)
  /// from here on, 64 at a time: a word or a run of blanks of gigabytes
  /// costs what reading it costs.
  void skip_run(bool blank) {
    const auto classify_64 = log->kernel().classify_64;
    while (end - at >= 64) {
      const uint64_t blanks = classify_64(at).blanks;
      const uint64_t others = blank ? ~blanks : blanks;
      if (others != 0) {
        at += __builtin_ctzll(others);
        return;
      }
      at += 64;
    }
    while (at != end && is_blank(*at) == blank)
      ++at;
  }
};

/// Skips blanks; false when the line has nothing after them.
template <typename Cursor>
bool skip_blanks(Cursor& in) {
  while (in.more()) {
    if (!is_blank(in.peek())) return true;
    in.skip_run(true);
  }
  return false;
}

/// Takes the run of non-blank bytes that starts here, keeping what fits.
template <typename Cursor, size_t Capacity>
void take_word(Cursor& in, Word<Capacity>* word) {
  size_t size = 0;
  while (in.more() && !is_blank(in.peek())) {
    if (size < Capacity) {
      word->bytes[size++] = static_cast<char>(in.peek());
      in.skip();
    } else {
      in.skip_run(false);
    }
  }
  word->size = static_cast<uint8_t>(size);
}

/// Takes an integer: blanks, an optional sign and at least one digit. The
/// value wraps around in 32 bits. False, and `value` untouched, without a digit.
template <typename Cursor>
bool take_integer(Cursor& in, int32_t* value) {
  if (!skip_blanks(in)) return false;
  bool negative = false;
  if (in.peek() == '-' || in.peek() == '+') {
    negative = in.peek() == '-';
    in.skip();
    if (!in.more()) return false;
  }
  if (!is_digit(in.peek())) return false;
  uint32_t magnitude = 0;
  do {
    magnitude = in.take_digits(magnitude);
  } while (in.more() && is_digit(in.peek()));
  *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

/// Takes `mark` if it comes right here.
template <typename Cursor>
bool take_mark(Cursor& in, char mark) {
  if (!in.more() || in.peek() != static_cast<unsigned char>(mark)) return false;
  in.skip();
  return true;
}

/// Parses "%s %d:%d:%d'%d %s%s%s" as far as the line matches it. Fields before
/// the first mismatch take their new values; the others keep theirs. True when
/// the line supplied the whole time, hours to milliseconds.
template <typename Cursor>
bool parse_line(Cursor& in, LogEntry* entry) {
  if (!skip_blanks(in)) return false;
  take_word(in, &entry->first_word);
  if (!take_integer(in, &entry->hour) || !take_mark(in, ':')) return false;
  if (!take_integer(in, &entry->minute) || !take_mark(in, ':')) return false;
  if (!take_integer(in, &entry->second) || !take_mark(in, '\'')) return false;
  if (!take_integer(in, &entry->millisecond)) return false;
  if (!skip_blanks(in)) return true;
  take_word(in, &entry->unit_word);
  if (!skip_blanks(in)) return true;
  take_word(in, &entry->event_word);
  if (!skip_blanks(in)) return true;
  take_word(in, &entry->status_word);
  return true;
}

}  // namespace

bool parse_piece_bytewise(std::string_view piece, LogEntry* entry) {
  const auto* line = reinterpret_cast<const unsigned char*>(piece.data());
  SpanCursor in{line, line + piece.size()};
  return parse_line(in, entry);
}

bool parse_long_piece(LogReader* log, Piece* piece, LogEntry* entry) {
  const auto* line = reinterpret_cast<const unsigned char*>(piece->text.data());
  StreamCursor in{log, piece, line, line + piece->text.size()};
  const bool held_time = parse_line(in, entry);
  log->skip_rest(piece);
  return held_time;
}
