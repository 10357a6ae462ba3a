// Copyright 2026 The gap_report authors.

#include "log_format.h"

#include <algorithm>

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

}  // namespace

LogReader::LogReader(LogSource* source, size_t buffer_size)
    : source_(source), buffer_(std::max<size_t>(buffer_size, 2)) {}

void LogReader::hand_out(Piece* piece, size_t line_end) {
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
  begin_ = line_end;
}

void LogReader::fill() {
  if (at_end_ || failed_ || end_ == buffer_.size()) return;
  int64_t got =
      source_->read_at(buffer_offset_ + end_, buffer_.data() + end_, buffer_.size() - end_);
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
    if (end_ == buffer_.size()) {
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
  const auto* at = reinterpret_cast<const unsigned char*>(piece.data());
  SpanCursor in{at, at + piece.size()};
  parse_line(in, entry);
}

void parse_piece(LogReader* log, Piece* piece, LogEntry* entry) {
  if (piece->whole) {
    parse_piece(piece->text, entry);
    return;
  }
  const auto* at = reinterpret_cast<const unsigned char*>(piece->text.data());
  StreamCursor in{log, piece, at, at + piece->text.size()};
  parse_line(in, entry);
  log->skip_rest(piece);
}
