// Copyright 2026 The gap_report authors.

#include "scan/log_entry.h"

#include "scan/byte_class.h"
#include "scan/log_reader.h"

namespace {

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
