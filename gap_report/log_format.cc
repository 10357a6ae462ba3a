// Copyright 2026 The gap_report authors.

#include "log_format.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kCopyBlock = 64 * 1024;

inline bool is_blank(unsigned char c) {
  return c == ' ' || static_cast<unsigned>(c - '\t') < 5u;  // \t \n \v \f \r
}

inline bool is_digit(unsigned char c) {
  return static_cast<unsigned>(c - '0') < 10u;
}

/// Walks a line held whole in memory.
struct SpanCursor {
  const unsigned char* at;
  const unsigned char* end;

  bool more() const { return at != end; }
  unsigned char peek() const { return *at; }
  void skip() { ++at; }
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
};

/// Skips blanks; false when the line has nothing after them.
template <typename Cursor>
bool skip_blanks(Cursor& in) {
  while (in.more()) {
    if (!is_blank(in.peek())) return true;
    in.skip();
  }
  return false;
}

/// Takes the run of non-blank bytes that starts here, keeping what fits.
template <typename Cursor, size_t Capacity>
void take_word(Cursor& in, Word<Capacity>* word) {
  size_t size = 0;
  while (in.more() && !is_blank(in.peek())) {
    if (size < Capacity) word->bytes[size++] = static_cast<char>(in.peek());
    in.skip();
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
    magnitude = magnitude * 10u + static_cast<uint32_t>(in.peek() - '0');
    in.skip();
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
/// the first mismatch take their new values; the others keep theirs.
template <typename Cursor>
void parse_line(Cursor& in, LogEntry* entry) {
  if (!skip_blanks(in)) return;
  take_word(in, &entry->first_word);
  if (!take_integer(in, &entry->hour) || !take_mark(in, ':')) return;
  if (!take_integer(in, &entry->minute) || !take_mark(in, ':')) return;
  if (!take_integer(in, &entry->second) || !take_mark(in, '\'')) return;
  if (!take_integer(in, &entry->millisecond)) return;
  if (!skip_blanks(in)) return;
  take_word(in, &entry->tail_word_1);
  if (!skip_blanks(in)) return;
  take_word(in, &entry->tail_word_2);
  if (!skip_blanks(in)) return;
  take_word(in, &entry->tail_word_3);
}

// The fast path. Nearly every line the equipment writes has one shape:
//   WORD hh:mm:ss'mmm WORD WORD WORD[ anything]
// with blanks between the parts, the fifth part ending before byte 59. Such a
// line is parsed from a bit mask of the blanks among its first 64 bytes; any
// other line goes the general way above, which gives the same result for
// these lines too.

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte 0 must load lowest");

inline uint64_t load8(const unsigned char* at) {
  uint64_t bytes;
  std::memcpy(&bytes, at, 8);
  return bytes;
}

/// The blanks and the line feeds among 64 bytes of a line: bit i stands for
/// byte i.
struct ByteMasks {
  uint64_t blanks;
  uint64_t line_feeds;
};

inline ByteMasks classify_64(const unsigned char* at) {
  ByteMasks masks = {0, 0};
#if defined(__AVX2__)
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
#elif defined(__SSE2__)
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
#else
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
#endif
  return masks;
}

#if defined(__SSE2__)
/// The 16 bytes at `t` XORed with "00:00:00'000" and four zeros: in a time of
/// day, each digit gives its value and each mark 0.
inline __m128i time_digits(const unsigned char* t) {
  const __m128i zero_time =
      _mm_setr_epi8('0', '0', ':', '0', '0', ':', '0', '0', '\'', '0', '0', '0', 0, 0, 0, 0);
  return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)), zero_time);
}
#endif

/// Whether the 12 bytes at `t` read hh:mm:ss'mmm, with a decimal digit for
/// each letter; 16 bytes from `t` on are loaded.
#if defined(__SSE2__)
inline bool is_time_of_day(const unsigned char* t) {
  // After time_digits() a digit is 0 to 9 and no other byte is, a mark is 0.
  // Each byte may then be at most its limit: 9 for a digit, 0 for a mark and
  // 0xFF for the four bytes after the time.
  const __m128i limits = _mm_setr_epi8(9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9, 9, -1, -1, -1, -1);
  __m128i off = time_digits(t);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(off, limits), limits)) == 0xFFFF;
}
#else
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
#endif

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
  unsigned tail_word_2_start;
  unsigned tail_word_2_size;
};

/// Finds the time and fourth word of a line of the usual shape; false for
/// any other line. `blanks` marks the blanks among the 64 bytes from `line`
/// on, whatever lies past the line's `size`; 16 bytes from the time on are
/// loaded.
inline bool find_usual_line(const unsigned char* line, size_t size, uint64_t blanks,
                            UsualLine* usual) {
  const WordEdges edges(blanks);
  const uint64_t starts = edges.starts;
  const uint64_t ends = edges.ends;
  const uint64_t second_end_on = ends & (ends - 1);
  const uint64_t third_end_on = second_end_on & (second_end_on - 1);
  const uint64_t fourth_end_on = third_end_on & (third_end_on - 1);
  const uint64_t fifth_end_on = fourth_end_on & (fourth_end_on - 1);
  const uint64_t before_limit = (uint64_t{1} << std::min<size_t>(size, 59)) - 1;
  if ((fifth_end_on & before_limit) == 0) return false;

  // The second word is the time, hh:mm:ss'mmm, and must be nothing else.
  const uint64_t second_start_on = starts & (starts - 1);
  const unsigned time = static_cast<unsigned>(__builtin_ctzll(second_start_on));
  const unsigned time_end = static_cast<unsigned>(__builtin_ctzll(second_end_on));
  if (time_end != time + 12 || !is_time_of_day(line + time)) return false;
  const uint64_t third_start_on = second_start_on & (second_start_on - 1);
  const uint64_t fourth_start_on = third_start_on & (third_start_on - 1);
  usual->time = line + time;
  usual->tail_word_2_start = static_cast<unsigned>(__builtin_ctzll(fourth_start_on));
  usual->tail_word_2_size =
      static_cast<unsigned>(__builtin_ctzll(fourth_end_on)) - usual->tail_word_2_start;
  return true;
}

/// Sets the time fields from the hh:mm:ss'mmm at `t` and returns its stamp;
/// 16 bytes from `t` on are loaded.
inline int32_t take_time(const unsigned char* t, LogEntry* entry) {
#if defined(__SSSE3__) && defined(__SSE4_1__)
  // The digits' values from time_digits() are moved into pairs, two bytes
  // of zeros after each but the last, and weighed ten and one: hours,
  // minutes, seconds and the first two millisecond digits in 16-bit lanes,
  // the last millisecond digit in a lane of its own. Neighbouring lanes
  // weighed one and zero, or ten and one for the milliseconds, give the four
  // fields in 32-bit lanes, in the entry's order.
  const __m128i into_pairs = _mm_setr_epi8(0, 1, -1, -1, 3, 4, -1, -1, 6, 7, -1, -1, 9, 10, -1, 11);
  const __m128i pair_weights = _mm_setr_epi8(10, 1, 0, 0, 10, 1, 0, 0, 10, 1, 0, 0, 10, 1, 0, 1);
  const __m128i field_weights = _mm_setr_epi16(1, 0, 1, 0, 1, 0, 10, 1);
  const __m128i ms_per_unit = _mm_setr_epi32(3600000, 60000, 1000, 1);
  __m128i digits = time_digits(t);
  __m128i pairs = _mm_maddubs_epi16(_mm_shuffle_epi8(digits, into_pairs), pair_weights);
  __m128i fields = _mm_madd_epi16(pairs, field_weights);
  int32_t values[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(values), fields);
  entry->hour = values[0];
  entry->minute = values[1];
  entry->second = values[2];
  entry->millisecond = values[3];
  // The stamp: each field in milliseconds, summed across the lanes.
  __m128i ms = _mm_mullo_epi32(fields, ms_per_unit);
  ms = _mm_add_epi32(ms, _mm_shuffle_epi32(ms, 0x4E));
  ms = _mm_add_epi32(ms, _mm_shuffle_epi32(ms, 0xB1));
  return _mm_cvtsi128_si32(ms);
#else
  // Each pair of digits times ten plus the next digit gives hours, minutes and
  // seconds in bytes 0, 3 and 6; no byte carries into the next.
  // The same for the first two of the millisecond digits, in byte 0.
  uint64_t clock = (load8(t) & 0x0F0F000F0F000F0Full);
  uint64_t pairs = clock * 10 + (clock >> 8);
  uint64_t milliseconds = (load8(t + 8) >> 8) & 0x0F0F0F;
  uint64_t first_two = milliseconds * 10 + (milliseconds >> 8);
  entry->hour = static_cast<int32_t>(pairs & 0xFF);
  entry->minute = static_cast<int32_t>((pairs >> 24) & 0xFF);
  entry->second = static_cast<int32_t>((pairs >> 48) & 0xFF);
  entry->millisecond = static_cast<int32_t>((first_two & 0xFF) * 10 + (milliseconds >> 16));
  return compute_stamp(*entry);
#endif
}

/// Where the first five words of a line that find_usual_line() accepted
/// start and end, from the same `blanks`.
struct UsualWords {
  unsigned start[5];
  unsigned end[5];

  explicit UsualWords(uint64_t blanks) {
    const WordEdges edges(blanks);
    uint64_t starts = edges.starts;
    uint64_t ends = edges.ends;
    for (int part = 0; part < 5; ++part) {
      start[part] = static_cast<unsigned>(__builtin_ctzll(starts));
      end[part] = static_cast<unsigned>(__builtin_ctzll(ends));
      starts &= starts - 1;
      ends &= ends - 1;
    }
  }
  unsigned size(int part) const { return end[part] - start[part]; }
};

/// Sets the words of a line that find_usual_line() accepted but
/// tail_word_2, from the same `blanks`. kPieceReach bytes from `line` on may
/// be loaded.
inline void take_other_words(const unsigned char* line, uint64_t blanks, LogEntry* entry) {
  const UsualWords words(blanks);
  put_word(line + words.start[0], words.size(0), &entry->first_word);
  put_word(line + words.start[2], words.size(2), &entry->tail_word_1);
  put_word(line + words.start[4], words.size(4), &entry->tail_word_3);
}

}  // namespace

LogReader::LogReader(LogSource* source, size_t buffer_size)
    : source_(source), capacity_(std::max<size_t>(buffer_size, 2)), buffer_(capacity_ + kSlack) {}

bool LogReader::next(Piece* piece) {
  // Most lines end within 64 bytes: the line feed and the blanks the parser
  // wants come from one look at them. Past the bytes read there are zeros.
  const ByteMasks masks =
      classify_64(reinterpret_cast<const unsigned char*>(buffer_.data() + begin_));
  if (masks.line_feeds != 0) {
    hand_out(piece, begin_ + static_cast<size_t>(__builtin_ctzll(masks.line_feeds)) + 1,
             masks.blanks);
    return true;
  }
  for (size_t at = begin_ + 64; at < end_; at += 64) {
    uint64_t line_feeds =
        classify_64(reinterpret_cast<const unsigned char*>(buffer_.data() + at)).line_feeds;
    if (line_feeds != 0) {
      hand_out(piece, at + static_cast<size_t>(__builtin_ctzll(line_feeds)) + 1, masks.blanks);
      return true;
    }
  }
  return next_after_refill(piece);
}

void LogReader::clear_past_end() {
  std::memset(buffer_.data() + end_, 0, 64);
}

void LogReader::hand_out(Piece* piece, size_t line_end) {
  hand_out(piece, line_end,
           classify_64(reinterpret_cast<const unsigned char*>(buffer_.data() + begin_)).blanks);
}

void LogReader::hand_out(Piece* piece, size_t line_end, uint64_t blanks) {
  char* line = buffer_.data() + begin_;
  size_t size = line_end - begin_;
  piece->offset = buffer_offset_ + begin_;
  piece->size = size;
  piece->whole = true;
  piece->ended = true;
  piece->ends_in_crlf = size >= 2 && line[size - 2] == '\r' && line[size - 1] == '\n';
  if (piece->ends_in_crlf) {
    // Drop the carriage return where it stands: the line feed moves onto it.
    line[size - 2] = '\n';
    --size;
  }
  piece->text = std::string_view(line, size);
  piece->blanks = blanks;
  begin_ = line_end;
}

void LogReader::fill() {
  if (at_end_ || failed_ || end_ == capacity_) return;
  int64_t got = source_->read_at(buffer_offset_ + end_, buffer_.data() + end_, capacity_ - end_);
  if (got < 0) {
    failed_ = true;
    at_end_ = true;
    return;
  }
  if (got == 0) {
    at_end_ = true;
    return;
  }
  char* fresh = buffer_.data() + end_;
  end_ += static_cast<size_t>(got);
  if (const void* eof = std::memchr(fresh, kCtrlZ, static_cast<size_t>(got))) {
    end_ = static_cast<size_t>(static_cast<const char*>(eof) - buffer_.data());
    at_end_ = true;
  }
  clear_past_end();
}

bool LogReader::next_after_refill(Piece* piece) {
  if (keeping_) {
    // The long line before is over: it will not be copied any more.
    source_->forget_kept();
    keeping_ = false;
  }
  for (;;) {
    if (failed_) return false;
    if (at_end_) {
      if (begin_ == end_) return false;
      hand_out(piece, end_);  // a last line without a line feed
      return true;
    }
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      buffer_offset_ += begin_;
      end_ -= begin_;
      begin_ = 0;
      clear_past_end();
    }
    if (end_ == capacity_) {
      // The line fills the buffer: hand it out in parts. A source that
      // cannot read the line again keeps it from here on, for copy().
      keeping_ = true;
      if (!source_->keep_from(buffer_offset_, std::string_view(buffer_.data(), end_))) {
        failed_ = true;
        return false;
      }
      piece->offset = buffer_offset_;
      piece->size = end_;
      piece->whole = false;
      piece->ended = false;
      piece->ends_in_crlf = false;
      piece->text = std::string_view(buffer_.data(), end_);
      last_byte_ = buffer_[end_ - 1];
      begin_ = end_;
      return true;
    }
    size_t searched = end_;
    fill();
    if (const void* lf = std::memchr(buffer_.data() + searched, '\n', end_ - searched)) {
      hand_out(piece, static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1);
      return true;
    }
  }
}

bool LogReader::read_more(Piece* piece) {
  if (piece->ended) return false;
  buffer_offset_ += end_;
  begin_ = end_ = 0;
  clear_past_end();
  fill();
  if (end_ == 0) {
    piece->ended = true;
    piece->text = std::string_view();
    return false;
  }
  size_t part = end_;
  if (const void* lf = std::memchr(buffer_.data(), '\n', end_)) {
    part = static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
    char before = part >= 2 ? buffer_[part - 2] : last_byte_;
    piece->ended = true;
    piece->ends_in_crlf = before == '\r';
  } else if (at_end_) {
    piece->ended = true;
  }
  last_byte_ = buffer_[part - 1];
  piece->size += part;
  piece->text = std::string_view(buffer_.data(), part);
  begin_ = part;
  return true;
}

void LogReader::skip_rest(Piece* piece) {
  while (read_more(piece)) {
  }
}

bool LogReader::copy(const Piece& piece, const std::function<void(std::string_view)>& write) {
  if (piece.whole) {
    write(piece.text);
    return true;
  }
  // Read the line again, leaving out the carriage return before its line feed.
  uint64_t keep = piece.ends_in_crlf ? piece.size - 2 : piece.size;
  std::vector<char> block(kCopyBlock);
  for (uint64_t done = 0; done < keep;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), keep - done));
    int64_t got = source_->read_at(piece.offset + done, block.data(), want);
    if (got < 0) {
      failed_ = true;
      return false;
    }
    if (got == 0) return true;  // the file has been cut short meanwhile
    write(std::string_view(block.data(), static_cast<size_t>(got)));
    done += static_cast<uint64_t>(got);
  }
  if (piece.ends_in_crlf) write("\n");
  return true;
}

void parse_piece(std::string_view piece, LogEntry* entry) {
  // The fast path loads past the line's end: give a short line room for that.
  unsigned char room[kPieceReach] = {};
  const auto* line = reinterpret_cast<const unsigned char*>(piece.data());
  if (piece.size() < sizeof(room)) {
    std::memcpy(room, line, piece.size());
    line = room;
  }
  const uint64_t blanks = classify_64(line).blanks;
  UsualLine usual;
  if (find_usual_line(line, piece.size(), blanks, &usual)) {
    take_time(usual.time, entry);
    put_word(line + usual.tail_word_2_start, usual.tail_word_2_size, &entry->tail_word_2);
    take_other_words(line, blanks, entry);
    return;
  }
  parse_piece_bytewise(piece, entry);
}

void parse_piece_bytewise(std::string_view piece, LogEntry* entry) {
  const auto* line = reinterpret_cast<const unsigned char*>(piece.data());
  SpanCursor in{line, line + piece.size()};
  parse_line(in, entry);
}

void CarriedEntry::cut_pending_words() {
  take_other_words(pending_line_, pending_blanks_, &entry_);
  words_pending_ = false;
}

void parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry) {
  const auto* line = reinterpret_cast<const unsigned char*>(piece->text.data());
  if (piece->whole) {
    UsualLine usual;
    if (find_usual_line(line, piece->text.size(), piece->blanks, &usual)) {
      entry->stamp_ms_ = take_time(usual.time, &entry->entry_);
      put_word(line + usual.tail_word_2_start, usual.tail_word_2_size, &entry->entry_.tail_word_2);
      // The line's words lie within its first 59 bytes.
      std::memcpy(entry->pending_line_, line, 32);
      std::memcpy(entry->pending_line_ + 32, line + 32, 32);
      entry->pending_blanks_ = piece->blanks;
      entry->words_pending_ = true;
      return;
    }
    entry->get();
    parse_piece_bytewise(piece->text, &entry->entry_);
    entry->stamp_ms_ = compute_stamp(entry->entry_);
    return;
  }
  entry->get();
  StreamCursor in{log, piece, line, line + piece->text.size()};
  parse_line(in, &entry->entry_);
  entry->stamp_ms_ = compute_stamp(entry->entry_);
  log->skip_rest(piece);
}
