// Copyright 2026 The gap_report authors.
//
// The entry that a scan carries from line to line, and the parser that
// updates it from the reader's pieces.

#ifndef GAP_REPORT_SCAN_CARRIED_ENTRY_H_
#define GAP_REPORT_SCAN_CARRIED_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scan/kernel_types.h"
#include "scan/log_entry.h"
#include "scan/log_reader.h"
#include "scan/unit_table.h"
#include "scan/usual_line.h"

/// How much of a line that is not whole the carried entry keeps, for the
/// outputs and observers of a silence it ends: the rest is gone once the
/// line has been parsed.
inline constexpr size_t kKeptLineStart = 256;

/// The entry carried through a scan of the log, with the stamp of its time.
class CarriedEntry {
 public:
  /// The entry.
  const LogEntry& get() const { return entry_; }
  /// The entry's time of day in milliseconds (stamp_of()), kept as it changes.
  int32_t stamp_ms() const { return stamp_ms_; }
  /// The first bytes (at most kKeptLineStart) of the last line that was not
  /// whole.
  std::string_view long_line_start() const {
    return std::string_view(long_line_start_, long_line_start_size_);
  }
  /// Whether a line so far supplied the whole time, and the stamp of the
  /// last one that did.
  bool held_time() const { return held_time_; }
  int32_t last_held_stamp_ms() const { return last_held_stamp_ms_; }

  /// Updates the entry from a whole line of the usual shape, found at `usual`
  /// with its `time` read, its stamp `stamp_ms`; `blanks` are the piece's,
  /// and kPieceReach bytes from `line` on may be loaded. Unless `all_words`,
  /// the words but the event word keep what they held.
  void take_usual_line(const unsigned char* line, uint64_t blanks, const UsualLine& usual,
                       const kernels::TimeOfDay& time, int32_t stamp_ms, bool all_words = true) {
    ::take_usual_line(line, blanks, usual, time, &entry_, all_words);
    stamp_ms_ = stamp_ms;
    last_held_stamp_ms_ = stamp_ms;
    held_time_ = true;
  }
  /// Updates the entry from a line of any other shape, reading a line that
  /// is not whole to its end. True when the line supplied the whole time.
  bool take_other_line(LogReader* log, Piece* piece);

  /// Starts a day's entry at the time `stamp_ms` carried from the day before
  /// (its last stamp less 24 hours a midnight, so perhaps a negative hour): a
  /// first line without a time keeps it, one with part of a time takes its
  /// part on top, as any line does within a day. No line held a time yet.
  void start_from(int32_t stamp_ms);

  /// The key (UnitTable::key_of()) of the unit of a line that held the
  /// whole time, right after take_other_line() took it: that of unit_word,
  /// or of "" when no word followed the time (the entry keeps an earlier
  /// line's word then).
  uint64_t other_line_unit_key() const {
    return UnitTable::key_of(time_without_unit_word_ ? UnitWord() : entry_.unit_word);
  }

 private:
  LogEntry entry_;
  int32_t stamp_ms_ = 0;  ///< stamp_of(entry_), kept as the time changes.
  /// take_other_line() took a line that held the whole time and no word
  /// after it.
  bool time_without_unit_word_ = false;
  int32_t last_held_stamp_ms_ = 0;
  bool held_time_ = false;
  // In an array of its own: an entry that owned memory would cost the scan's
  // loop the cleanup of it on every way out.
  char long_line_start_[kKeptLineStart];
  size_t long_line_start_size_ = 0;
};

#endif  // GAP_REPORT_SCAN_CARRIED_ENTRY_H_
