// Copyright 2026 The gap_report authors.
//
// The entry that a scan carries from line to line, and the parser that
// updates it from the reader's pieces.

#ifndef GAP_REPORT_CARRIED_ENTRY_H_
#define GAP_REPORT_CARRIED_ENTRY_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "kernels-common.h"
#include "log_entry.h"
#include "log_reader.h"
#include "usual_line.h"

/// The entry carried through a scan of the log. A scan reads the time and
/// tail_word_2 of every line but no other word, so the other three words of a
/// line of the usual shape are not cut out when it is parsed: its first bytes
/// are kept, and those words are cut from them when the whole entry is read,
/// or before a line of another shape updates it.
class CarriedEntry {
 public:
  /// The entry, its words brought up to date.
  const LogEntry& get() {
    if (words_pending_) cut_pending_words();
    return entry_;
  }
  /// Whether `tail_word_2`, which is never pending, equals `word`.
  bool tail_word_2_is(std::string_view word) const { return entry_.tail_word_2 == word; }

  /// Updates the entry from a whole line of the usual shape, found at `usual`
  /// with its `time` read, its stamp `stamp_ms`; `blanks` are the piece's.
  void take_usual_line(const unsigned char* line, uint64_t blanks, const UsualLine& usual,
                       const kernels::TimeOfDay& time, int32_t stamp_ms) {
    set_time(time, &entry_);
    stamp_ms_ = stamp_ms;
    put_word(line + usual.tail_word_2_start, usual.tail_word_2_size, &entry_.tail_word_2);
    // The line's words lie within its first 59 bytes.
    std::memcpy(pending_line_, line, 32);
    std::memcpy(pending_line_ + 32, line + 32, 32);
    pending_blanks_ = blanks;
    words_pending_ = true;
  }
  /// Updates the entry from a line of any other shape, reading a line that
  /// is not whole to its end. True when the line supplied the whole time.
  bool take_other_line(LogReader* log, Piece* piece);

 private:
  friend int32_t compute_stamp(const CarriedEntry& entry);
  void cut_pending_words();

  LogEntry entry_;        ///< Up to date but for the pending words.
  int32_t stamp_ms_ = 0;  ///< compute_stamp(entry_), kept as the time changes.
  bool words_pending_ = false;
  uint64_t pending_blanks_ = 0;  ///< The blanks among the first 64 kept bytes.

  /// The first 64 bytes of the last line of the usual shape, and zeros the
  /// words may be loaded past.
  unsigned char pending_line_[kPieceReach] = {};
};

/// Updates `entry` from `piece`, reading a line that is not whole to its end.
/// True when the line supplied the whole time, hours to milliseconds. The
/// active kernel's (kernels.h).
bool parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry);

/// The entry's time of day in milliseconds.
inline int32_t compute_stamp(const CarriedEntry& entry) {
  return entry.stamp_ms_;
}

#endif  // GAP_REPORT_CARRIED_ENTRY_H_
