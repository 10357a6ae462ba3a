// Copyright 2026 The gap_report authors.
//
// The entry a log line is parsed into, and the general grammar of a line.
//
// A line reads: a word, the time of day, three more words and anything else,
//   "EQP 10:20:30'045 MOTOR RUN OK seq=123"
// with the time written as hours:minutes:seconds'milliseconds. The grammar
// takes as much of that as a line holds, whatever its shape; the fast path
// for the usual shape (usual_line.h) gives the same fields.

#ifndef GAP_REPORT_SCAN_LOG_ENTRY_H_
#define GAP_REPORT_SCAN_LOG_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/kernel_types.h"

class LogReader;
struct Piece;

/// A word of a log line, cut to `Capacity` bytes. Any byte but a blank is a
/// word byte, NUL included.
template <size_t Capacity>
struct Word {
  static_assert(Capacity < 16, "a word is kept in at most 16 bytes");
  /// Room for `Capacity` bytes and more, so that a word fills 8 or 16 bytes
  /// with its size and the parser can copy it in one move. Bytes past `size`
  /// never change what the word reads as.
  char bytes[Capacity < 8 ? 7 : 15] = {};
  uint8_t size = 0;

  std::string_view view() const { return std::string_view(bytes, size); }
  bool operator==(std::string_view other) const {
    if (other.size() > Capacity) return false;
    // All of `other`'s bytes are compared, with no branch between them: words
    // that share their length and first letters with it are common.
    bool same = size == other.size();
    for (size_t i = 0; i < other.size(); ++i)
      same &= bytes[i] == other[i];
    return same;
  }
  bool operator!=(std::string_view other) const { return !(*this == other); }
};

/// The fields of a parsed line. One entry is carried through a whole scan:
/// a line overwrites only the fields it supplies.
struct LogEntry {
  Word<11> first_word;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  Word<7> unit_word;    ///< The unit of the equipment that wrote the line ("MOTOR").
  Word<11> event_word;  ///< What happened ("RUN"); "START" on the start events.
  Word<7> status_word;  ///< How it went ("OK").
};

/// Updates `entry` from a line held whole in memory, byte by byte: as far as
/// the line matches the grammar, fields take their new values; the others
/// keep theirs. True when the line supplied the whole time, hours to
/// milliseconds.
bool parse_piece_bytewise(std::string_view piece, LogEntry* entry);

/// The same for a line that is not whole: its parts are read from `log` as
/// the grammar needs them, and the rest of the line is skipped.
bool parse_long_piece(LogReader* log, Piece* piece, LogEntry* entry);

/// The entry's time of day in milliseconds. No field's range is checked; the
/// sum wraps around in 32 bits.
inline int32_t stamp_of(const LogEntry& entry) {
  return kernels::milliseconds_of({entry.hour, entry.minute, entry.second, entry.millisecond});
}

#endif  // GAP_REPORT_SCAN_LOG_ENTRY_H_
