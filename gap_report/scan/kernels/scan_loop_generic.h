// Copyright 2026 The gap_report authors.
//
// The program's loop: scan_lines() below reads each line, parses it into the
// carried entry, applies the rule and hands the line and its silence on
// (log_scan.h). It is written once and compiled once per kernel: a kernel's
// file includes this inside its namespace, after kernel_target.h and with
// its instruction set turned on, where classify_64(), is_time_of_day() and
// take_time() name its own bodies (kernel_types.h says what they do). It
// defines that namespace's kKernel. No include guard: each kernel's file
// includes it once.

/// The next line of the log, with the piece's `blanks` as they are, not as
/// stored in it: a 32-bit build that stored them in halves would wait to
/// load them whole. Most lines end within 64 bytes: the line feed and the
/// blanks the parser wants come from one look at them.
inline bool read_next(LogReader* log, Piece* piece, uint64_t* blanks) {
  const unsigned char* at = log->unread();
  const ByteMasks masks = classify_64(at);
  *blanks = masks.blanks;
  if (masks.line_feeds != 0) {
    log->hand_out_line(piece, lowest_bit(masks.line_feeds) + 1, masks.blanks);
    return true;
  }
  for (size_t offset = 64; offset < log->unread_size(); offset += 64) {
    const uint64_t line_feeds = classify_64(at + offset).line_feeds;
    if (line_feeds != 0) {
      log->hand_out_line(piece, offset + lowest_bit(line_feeds) + 1, masks.blanks);
      return true;
    }
  }
  const bool more = log->next_after_refill(piece);
  *blanks = piece->blanks;
  return more;
}

/// Finds the time and fourth word of a line of the usual shape (usual_line.h).
/// 16 bytes from the time on are loaded.
inline bool find_usual_line(const unsigned char* line, size_t size, uint64_t blanks,
                            UsualLine* usual) {
  return locate_usual_line(line, size, blanks, usual) && is_time_of_day(usual->time);
}

/// parse_piece() for a line held whole.
inline bool parse_held_line(std::string_view piece, LogEntry* entry) {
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
    TimeOfDay time;
    take_time(usual.time, &time);
    take_usual_line(line, blanks, usual, time, entry);
    return true;
  }
  return parse_piece_bytewise(piece, entry);
}

/// parse_piece() for the carried entry; `blanks` are the piece's. Returns the
/// entry's stamp, which the scan takes from here rather than from the entry,
/// where it would wait for the stores to end; `held_time` says whether the
/// line supplied the whole time. Unless `all_words`, a line of the usual
/// shape updates only the time and the event word, all the rule reads. When
/// the line held the time, `unit_key` is the key of its unit
/// (UnitTable::key_of()), taken from the line's bytes on the fast path, so
/// that it waits for no store either; a loop that reads no unit leaves it to
/// the compiler to drop.
inline int32_t parse_carried(LogReader* log, Piece* piece, uint64_t blanks, CarriedEntry* entry,
                             bool* held_time, bool all_words, uint64_t* unit_key) {
  const auto* line = reinterpret_cast<const unsigned char*>(piece->text.data());
  UsualLine usual;
  if (piece->whole && find_usual_line(line, piece->text.size(), blanks, &usual)) {
    TimeOfDay time;
    const int32_t stamp_ms = take_time(usual.time, &time);
    entry->take_usual_line(line, blanks, usual, time, stamp_ms, all_words);
    unsigned unit_start;
    unsigned unit_size;
    find_unit_word(line, blanks, usual, &unit_start, &unit_size);
    *unit_key = UnitTable::key_of_bytes(line + unit_start, unit_size);
    *held_time = true;
    return stamp_ms;
  }
  *held_time = entry->take_other_line(log, piece);
  *unit_key = entry->other_line_unit_key();
  return entry->stamp_ms();
}

/// Tells `observer` of a line outside its counted stretch, after the lines
/// counted since the one told before, and takes its stretch anew. Out of
/// the loop's way: for most observers a line of the stretch comes far more
/// often.
__attribute__((noinline, cold)) void tell_line(ScanObserver* observer, int32_t stamp_ms,
                                               bool held_time, const LogEntry& entry,
                                               uint64_t counted,
                                               ScanObserver::CountedStretch* stretch) {
  if (counted != 0) observer->lines_counted(counted);
  observer->line_seen(stamp_ms, held_time, entry);
  *stretch = observer->counted_stretch();
}

/// The planned part of the silence from `start_ms` to `end_ms`, which the
/// threshold alone reports, at most the whole. Out of the loop's way, which
/// calls it only with planned time.
__attribute__((noinline)) int32_t planned_part_ms(const GapRule& rule, int32_t start_ms,
                                                  int32_t end_ms) {
  return static_cast<int32_t>(
      std::min<int64_t>(rule.planned_part_ms(start_ms, end_ms), GapRule::gap_ms(start_ms, end_ms)));
}

/// Tells `observer` of a planned silence, which is not reported.
__attribute__((noinline, cold)) void tell_planned_silence(ScanObserver* observer, int32_t start_ms,
                                                          int32_t end_ms, int32_t planned_ms,
                                                          uint64_t line_number, Piece* piece,
                                                          LogReader* log,
                                                          const CarriedEntry& entry) {
  const ReportedSilence silence = {
      GapRule::gap_ms(start_ms, end_ms), start_ms,  end_ms, line_number, piece, log, &entry.get(),
      entry.long_line_start(),           planned_ms};
  observer->planned_silence(silence);
}

/// scan_log() (log_scan.h): each line's stamp against the one before, each
/// reported silence written to `output`, each line told to `observer` when
/// `kObserved`. `Output` is TextReport, whose write is inline here, or the
/// SilenceOutput interface. With `kPerUnit`, each line is measured from its
/// unit's line before, which `state->units` keeps.
template <typename Output, bool kObserved, bool kPerUnit>
inline bool scan_lines(LogReader* log, const GapRule& rule, ScanState* state, Output* output,
                       ScanObserver* observer) {
  // The text report alone reads no word but the event word: its loop cuts
  // none of the others.
  bool all_words = false;
  if constexpr (kObserved) all_words = observer->reads_words();
  if constexpr (!std::is_same_v<Output, TextReport>) all_words |= output->reads_words();
  ScanObserver::CountedStretch stretch;
  ScanObserver::CountedSilences none;
  ScanObserver::CountedSilences* short_silences = &none;
  if constexpr (kObserved) {
    stretch = observer->counted_stretch();
    if (ScanObserver::CountedSilences* counted = observer->counted_silences())
      short_silences = counted;
  }

  // Read once: the loop's stores could otherwise be taken to change it.
  const bool has_planned_time = rule.planned() != nullptr;
  CarriedEntry entry = state->entry;
  int32_t previous_stamp_ms = state->previous_stamp_ms;
  PerUnitState* const units = state->units;
  uint64_t line_number = state->lines_scanned;
  // The number of the line last told to the observer: those after it fell in
  // the counted stretch.
  uint64_t seen_line_number = line_number;
  Piece piece;
  uint64_t blanks;
  while (read_next(log, &piece, &blanks)) {
    bool held_time;
    uint64_t unit_key;
    const int32_t stamp_ms =
        parse_carried(log, &piece, blanks, &entry, &held_time, all_words, &unit_key);
    if (log->failed()) break;
    ++line_number;
    if constexpr (kObserved) {
      if (!held_time || static_cast<uint32_t>(stamp_ms) - stretch.start_ms >= stretch.span_ms) {
        tell_line(observer, stamp_ms, held_time, entry.get(), line_number - 1 - seen_line_number,
                  &stretch);
        seen_line_number = line_number;
      }
    }
    int32_t before_ms;
    if constexpr (kPerUnit) {
      before_ms = held_time ? units->take_timed_line(unit_key, stamp_ms)
                            : units->take_untimed_line(stamp_ms);
    } else {
      before_ms = previous_stamp_ms;
      previous_stamp_ms = stamp_ms;
    }
    if (rule.reports(before_ms, stamp_ms, entry.get())) {
      int32_t planned_ms = 0;
      if (has_planned_time) {
        planned_ms = planned_part_ms(rule, before_ms, stamp_ms);
        if (!rule.is_above(int64_t{GapRule::gap_ms(before_ms, stamp_ms)} - planned_ms)) {
          if constexpr (kPerUnit) units->count_planned_silence();
          if constexpr (kObserved) {
            tell_planned_silence(observer, before_ms, stamp_ms, planned_ms, line_number, &piece,
                                 log, entry);
          }
          continue;
        }
      }
      const ReportedSilence silence = {GapRule::gap_ms(before_ms, stamp_ms),
                                       before_ms,
                                       stamp_ms,
                                       line_number,
                                       &piece,
                                       log,
                                       &entry.get(),
                                       entry.long_line_start(),
                                       planned_ms};
      if constexpr (kPerUnit) units->count_silence(before_ms, stamp_ms, planned_ms);
      if constexpr (kObserved) {
        if (silence.gap_ms <= short_silences->longest_ms) {
          ++short_silences->count;
        } else {
          observer->silence_reported(silence);
        }
      }
      if (!output->write(silence)) break;
    }
  }
  if constexpr (kObserved) {
    if (line_number != seen_line_number) observer->lines_counted(line_number - seen_line_number);
  }
  state->entry = entry;
  state->previous_stamp_ms = previous_stamp_ms;
  state->lines_scanned = line_number;
  return !log->failed();
}

// Each loop has everything it calls inlined into it (flatten): with several
// loops in one file the compiler would otherwise leave the reader's and the
// parser's steps as calls.
template <typename Output, bool kObserved, bool kPerUnit>
__attribute__((flatten, noinline)) bool scan_loop(LogReader* log, const GapRule& rule,
                                                  ScanState* state, Output* output,
                                                  ScanObserver* observer) {
  return scan_lines<Output, kObserved, kPerUnit>(log, rule, state, output, observer);
}
/// The loop for `state` and `observer`: with --per-unit's rule or the plain
/// one, with an observer or without.
template <typename Output>
bool scan_in_its_loop(LogReader* log, const GapRule& rule, ScanState* state, Output* output,
                      ScanObserver* observer) {
  if (state->units != nullptr) {
    if (observer == nullptr)
      return scan_loop<Output, false, true>(log, rule, state, output, observer);
    return scan_loop<Output, true, true>(log, rule, state, output, observer);
  }
  if (observer == nullptr)
    return scan_loop<Output, false, false>(log, rule, state, output, observer);
  return scan_loop<Output, true, false>(log, rule, state, output, observer);
}
bool scan_to_text(LogReader* log, const GapRule& rule, ScanState* state, TextReport* output,
                  ScanObserver* observer) {
  return scan_in_its_loop(log, rule, state, output, observer);
}
bool scan_to_output(LogReader* log, const GapRule& rule, ScanState* state, SilenceOutput* output,
                    ScanObserver* observer) {
  return scan_in_its_loop(log, rule, state, output, observer);
}

// Out of line, for the table.
ByteMasks classify_64_for_reader(const unsigned char* at) {
  return classify_64(at);
}
const unsigned char* find_byte_for_reader(const unsigned char* at, size_t size,
                                          unsigned char byte) {
  return find_byte(at, size, byte);
}
#ifdef GAP_REPORT_TEST_HOOKS
namespace for_tests {
bool is_time_of_day_alone(const unsigned char* t) {
  return is_time_of_day(t);
}
int32_t take_time_alone(const unsigned char* t, TimeOfDay* time) {
  return take_time(t, time);
}
bool next_piece(LogReader* log, Piece* piece) {
  uint64_t blanks;
  return read_next(log, piece, &blanks);
}
bool parse_line(std::string_view piece, LogEntry* entry) {
  return parse_held_line(piece, entry);
}
bool parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry) {
  bool held_time;
  uint64_t unit_key;
  parse_carried(log, piece, piece->blanks, entry, &held_time, true, &unit_key);
  return held_time;
}
}  // namespace for_tests
#endif

extern const Kernel kKernel = {
    kName,
    kNeeds,
    classify_64_for_reader,
    find_byte_for_reader,
    scan_to_text,
    scan_to_output,
#ifdef GAP_REPORT_TEST_HOOKS
    {for_tests::is_time_of_day_alone, for_tests::take_time_alone, for_tests::next_piece,
     for_tests::parse_line, for_tests::parse_piece},
#endif
};
