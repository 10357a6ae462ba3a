// Copyright 2026 The gap_report authors.

#include "log_format.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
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
// with blanks between the parts, within its first 64 bytes. Such a line is
// parsed from a bit mask of its blanks, made 16 bytes at a time; any other
// line goes the general way above, which gives the same result for these
// lines too.

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte 0 must load lowest");

inline uint64_t load8(const unsigned char* at) {
  uint64_t bytes;
  std::memcpy(&bytes, at, 8);
  return bytes;
}

/// Bit i set for each blank among the 16 bytes at `at`, and in `line_feeds`
/// for each line feed.
inline uint64_t blank_bits_16(const unsigned char* at, uint64_t* line_feeds) {
#if defined(__SSE2__)
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i feed = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
  __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
  __m128i from_tab = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
  __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8(4)), from_tab);
  *line_feeds = static_cast<uint16_t>(_mm_movemask_epi8(feed));
  return static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(space, control)));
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
  uint64_t blanks = 0;
  uint64_t feeds = 0;
  for (int i = 0; i < 16; i += 8) {
    uint64_t bytes = load8(at + i);
    uint64_t low7 = bytes & kLow7;
    uint64_t from_tab =
        (low7 + (0x80 - '\t') * kOnes) & ~(low7 + (0x80 - '\r' - 1) * kOnes) & ~bytes & kHigh;
    blanks |= ((((from_tab | equal(bytes, ' ')) >> 7) * kGather) >> 56) << i;
    feeds |= (((equal(bytes, '\n') >> 7) * kGather) >> 56) << i;
  }
  *line_feeds = feeds;
  return blanks;
#endif
}

/// Bit i set for each blank among the 64 bytes at `at`.
inline uint64_t blank_bits_64(const unsigned char* at) {
  uint64_t blanks = 0;
  uint64_t line_feeds;
  for (int i = 0; i < 64; i += 16)
    blanks |= blank_bits_16(at + i, &line_feeds) << i;
  return blanks;
}

/// The bits of the first `size` bytes.
inline uint64_t first_bits(uint64_t bits, size_t size) {
  return size < 64 ? bits & ((uint64_t{1} << size) - 1) : bits;
}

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

template <size_t Capacity>
inline void put_word(const unsigned char* line, size_t readable, size_t begin, size_t end,
                     Word<Capacity>* word) {
  size_t length = std::min(end - begin, Capacity);
  // A copy of fixed length is a couple of moves; bytes past the size are not used.
  if (begin + Capacity <= readable)
    std::memcpy(word->bytes, line + begin, Capacity);
  else
    std::memcpy(word->bytes, line + begin, length);
  word->size = static_cast<uint8_t>(length);
}

/// Parses a line of the usual shape in one go. False, with `entry` untouched,
/// for any other line. `blanks` marks the blanks among its first 64 bytes;
/// `readable` bytes from `line` on may be loaded, at least the line's `size`.
inline bool parse_usual_line(const unsigned char* line, size_t size, size_t readable,
                             uint64_t blanks, LogEntry* entry) {
  // Where the first five words start and end: a start is a byte that is no
  // blank and follows a blank or opens the line, an end a blank after a byte
  // that is none. Past the line and past its first 64 bytes there are no
  // blanks, so a word that runs on there has no end and takes the general way.
  if (size < 20) return false;
  uint64_t starts = first_bits(~blanks & ((blanks << 1) | 1), size);
  uint64_t ends = blanks & ~(blanks << 1) & ~uint64_t{1};
  size_t start[5];
  size_t end[5];
  for (int part = 0; part < 5; ++part) {
    if (ends == 0) return false;
    start[part] = static_cast<size_t>(__builtin_ctzll(starts));
    end[part] = static_cast<size_t>(__builtin_ctzll(ends));
    starts &= starts - 1;
    ends &= ends - 1;
  }
  // The second part is the time, hh:mm:ss'mmm, and must be nothing else.
  const size_t time = start[1];
  if (end[1] != time + 12 || time + 16 > readable) return false;
  const unsigned char* t = line + time;
  static constexpr BytePattern kClock("dd:dd:dd");
  static constexpr BytePattern kMilliseconds("'ddd????");
  if (!kClock.matches(t) || !kMilliseconds.matches(t + 8)) return false;

  // Each pair of digits times ten plus the next digit gives hours, minutes and
  // seconds in bytes 0, 3 and 6; no byte carries into the next.
  uint64_t clock = (load8(t) & 0x0F0F000F0F000F0Full);
  uint64_t pairs = clock * 10 + (clock >> 8);
  uint64_t milliseconds = load8(t + 8);
  put_word(line, readable, start[0], end[0], &entry->first_word);
  entry->hour = static_cast<int32_t>(pairs & 0xFF);
  entry->minute = static_cast<int32_t>((pairs >> 24) & 0xFF);
  entry->second = static_cast<int32_t>((pairs >> 48) & 0xFF);
  entry->millisecond =
      static_cast<int32_t>(((milliseconds >> 8) & 0x0F) * 100 + ((milliseconds >> 16) & 0x0F) * 10 +
                           ((milliseconds >> 24) & 0x0F));
  put_word(line, readable, start[2], end[2], &entry->tail_word_1);
  put_word(line, readable, start[3], end[3], &entry->tail_word_2);
  put_word(line, readable, start[4], end[4], &entry->tail_word_3);
  return true;
}

}  // namespace

LogReader::LogReader(LogSource* source, size_t buffer_size)
    : source_(source), capacity_(std::max<size_t>(buffer_size, 2)), buffer_(capacity_ + kSlack) {}

bool LogReader::next(Piece* piece) {
  // Most lines end within 64 bytes: the line feed and the blanks the parser
  // wants come from one look at them, 16 bytes at a time.
  const auto* at = reinterpret_cast<const unsigned char*>(buffer_.data() + begin_);
  const size_t left = end_ - begin_;
  uint64_t blanks = 0;
  uint64_t line_feeds = 0;
  for (size_t done = 0; done < 64; done += 16) {
    uint64_t feeds;
    blanks |= blank_bits_16(at + done, &feeds) << done;
    line_feeds |= feeds << done;
  }
  line_feeds = first_bits(line_feeds, left);
  if (line_feeds != 0) {
    hand_out(piece, begin_ + static_cast<size_t>(__builtin_ctzll(line_feeds)) + 1, blanks);
    return true;
  }
  if (left > 64) {
    if (const void* lf = std::memchr(at + 64, '\n', left - 64)) {
      hand_out(piece, static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1,
               blanks);
      return true;
    }
  }
  return next_after_refill(piece);
}

void LogReader::hand_out(Piece* piece, size_t line_end) {
  hand_out(piece, line_end,
           blank_bits_64(reinterpret_cast<const unsigned char*>(buffer_.data() + begin_)));
}

void LogReader::hand_out(Piece* piece, size_t line_end, uint64_t blanks) {
  char* line = buffer_.data() + begin_;
  size_t size = line_end - begin_;
  piece->offset = buffer_offset_ + begin_;
  piece->size = size;
  piece->whole = true;
  piece->ended = true;
  piece->ends_in_crlf = size >= 2 && line[size - 1] == '\n' && line[size - 2] == '\r';
  if (piece->ends_in_crlf) {
    // Drop the carriage return where it stands: the line feed moves onto it.
    line[size - 2] = '\n';
    --size;
  }
  piece->text = std::string_view(line, size);
  piece->blanks = first_bits(blanks, size);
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
}

bool LogReader::next_after_refill(Piece* piece) {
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
    }
    if (end_ == capacity_) {
      // The line fills the buffer: hand it out in parts.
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
  // The fast path loads 64 bytes and more: give a short line room for that.
  unsigned char room[128] = {};
  const auto* line = reinterpret_cast<const unsigned char*>(piece.data());
  size_t readable = piece.size();
  if (readable < sizeof(room)) {
    std::memcpy(room, line, piece.size());
    line = room;
    readable = sizeof(room);
  }
  uint64_t blanks = first_bits(blank_bits_64(line), piece.size());
  if (parse_usual_line(line, piece.size(), readable, blanks, entry)) return;
  parse_piece_bytewise(piece, entry);
}

void parse_piece_bytewise(std::string_view piece, LogEntry* entry) {
  const auto* line = reinterpret_cast<const unsigned char*>(piece.data());
  SpanCursor in{line, line + piece.size()};
  parse_line(in, entry);
}

void parse_piece(LogReader* log, Piece* piece, LogEntry* entry) {
  if (piece->whole) {
    const auto* line = reinterpret_cast<const unsigned char*>(piece->text.data());
    if (!parse_usual_line(line, piece->text.size(), log->readable_from(piece->text.data()),
                          piece->blanks, entry))
      parse_piece_bytewise(piece->text, entry);
    return;
  }
  const auto* at = reinterpret_cast<const unsigned char*>(piece->text.data());
  StreamCursor in{log, piece, at, at + piece->text.size()};
  parse_line(in, entry);
  log->skip_rest(piece);
}
