// Copyright 2026 The gap_report authors.
//
// The scan's state for each unit of the equipment on its own (--per-unit):
// the rule (gap_rule.h) measures a line from its unit's line before, so that
// a sensor that stopped while the motor and the valves went on talking is
// seen, where the whole log never fell silent.

#ifndef GAP_REPORT_SCAN_PER_UNIT_STATE_H_
#define GAP_REPORT_SCAN_PER_UNIT_STATE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "scan/day_summary.h"
#include "scan/gap_rule.h"
#include "scan/unit_table.h"

/// What each line of a unit changes: its stamp, and its lines as --summary
/// counts them. Kept apart from the unit's silences, in 16 bytes, so that the
/// units of a busy log stay in the nearest cache: the lines in 32 bits, their
/// wraps apart (PerUnitState::line_wraps_), and no stamp yet while first_ms
/// is kNoStamp, which no stamp of a line is.
struct UnitLines {
  static constexpr int32_t kNoStamp = INT32_MIN;
  int32_t previous_stamp_ms = 0;
  int32_t first_ms = kNoStamp;
  int32_t last_ms = 0;
  uint32_t lines = 0;
};

/// A unit's reported silences, as DaySummary counts a day's: touched only
/// on a silence, in 32 bytes rather than a whole summary's 64, and within
/// one cache line: one that straddled two would cost a silence two misses.
struct alignas(32) UnitSilences {
  int64_t silent_ms = 0;
  uint64_t silences = 0;
  int32_t longest_ms = 0;
  int32_t longest_start_ms = 0;
  int32_t longest_end_ms = 0;

  /// As DaySummary::add_silence(), for a silence of `gap_ms` above the
  /// threshold, which fits in 32 bits.
  void add(int32_t start_ms, int32_t end_ms, int32_t gap_ms) {
    ++silences;
    silent_ms += DaySummary::within_day_ms(end_ms, gap_ms);
    if (gap_ms > longest_ms || silences == 1) {
      longest_ms = gap_ms;
      longest_start_ms = start_ms;
      longest_end_ms = end_ms;
    }
  }
};

/// A unit's part of a scan.
struct UnitRecord {
  /// The stamp of its last line; 0 before its first (and, as for the whole
  /// log, after a line stamped 00:00:00'000: none to measure from).
  int32_t previous_stamp_ms = 0;
  /// Its lines and its reported silences, as --summary counts a day's.
  DaySummary summary;
  /// The parts of its reported silences outside planned time (--planned).
  int64_t unplanned_silent_ms = 0;
};

/// A unit that fell silent and did not speak again before the log ended.
struct SilenceToEnd {
  uint32_t unit;
  int32_t start_ms;  ///< its last line's stamp
  int32_t end_ms;    ///< the log's last stamp
  /// Its part in planned time (--planned): only the rest is above the
  /// threshold.
  int32_t planned_ms = 0;
  int32_t length_ms() const { return GapRule::gap_ms(start_ms, end_ms); }
  int32_t unplanned_ms() const { return length_ms() - planned_ms; }
};

/// Each unit's stamp before the line being read. The line's unit is the
/// first word after its time; a line without a word there has the unit ""
/// (empty), and a line that holds no whole time (a blank line, a note) keeps
/// the time and the unit of the line before it, so it ends no silence.
class PerUnitState {
 public:
  PerUnitState();

  /// Takes a line that held the whole time, of the unit whose key is
  /// `unit_key` (UnitTable::key_of()), and returns the stamp of that unit's
  /// line before it (0: none).
  int32_t take_timed_line(uint64_t unit_key, int32_t stamp_ms) {
    unit_ = units_.number_of_key(unit_key);
    return take_line(stamp_ms, true);
  }
  int32_t take_timed_line(const UnitWord& word, int32_t stamp_ms) {
    return take_timed_line(UnitTable::key_of(word), stamp_ms);
  }
  /// Takes a line that held no whole time: of the line before's unit, or of
  /// the unit "" at the log's start. Returns as take_timed_line() does.
  int32_t take_untimed_line(int32_t stamp_ms) {
    if (unit_ == kNoLineYet) unit_ = units_.number_of(UnitWord());
    return take_line(stamp_ms, false);
  }

  /// The line taken last is reported: it ended its unit's silence from
  /// `start_ms` to `end_ms`.
  void count_silence(int32_t start_ms, int32_t end_ms);
  /// With --planned, before count_silence(): `planned_ms` of that silence
  /// lay in planned time.
  void count_planned_part(int32_t planned_ms) { planned_parts_ms_[unit_] += planned_ms; }
  /// The line taken last ended a planned silence of its unit (--planned).
  void count_planned_silence() { ++planned_silences_[unit_]; }

  /// The unit of the line taken last.
  uint32_t unit() const { return unit_; }
  /// The stamp of the line taken last; 0 before the first.
  int32_t last_stamp_ms() const {
    return unit_ == kNoLineYet ? 0 : lines_[unit_].previous_stamp_ms;
  }
  const UnitTable& units() const { return units_; }
  /// The record of unit `number`.
  UnitRecord record(uint32_t number) const;

  /// The units whose last line came more than the threshold before
  /// `last_stamp_ms`, the stamp of the log's last line: by `rule`, a line
  /// that ended their silence there would be reported, were it no start
  /// event (with planned time, only where the silence's unplanned part is
  /// above the threshold). In the order of their last lines' stamps, of equal ones the unit
  /// that spoke first first.
  std::vector<SilenceToEnd> silences_to_end(const GapRule& rule, int32_t last_stamp_ms) const;

 private:
  static constexpr uint32_t kNoLineYet = UINT32_MAX;

  int32_t take_line(int32_t stamp_ms, bool held_time) {
    UnitLines& unit = lines_[unit_];
    const int32_t previous_stamp_ms = unit.previous_stamp_ms;
    unit.previous_stamp_ms = stamp_ms;
    if (__builtin_expect(++unit.lines == 0, 0)) ++line_wraps_[unit_];
    if (held_time) {
      if (unit.first_ms == UnitLines::kNoStamp) unit.first_ms = stamp_ms;
      unit.last_ms = stamp_ms;
    }
    return previous_stamp_ms;
  }

  UnitTable units_;
  /// By unit number: its lines, and its silences apart; the wraps of its
  /// lines' count, its planned silences and their planned parts, told only
  /// with --planned, apart again.
  std::unique_ptr<UnitLines[]> lines_;
  std::unique_ptr<UnitSilences[]> silences_;
  std::unique_ptr<uint32_t[]> line_wraps_;
  std::unique_ptr<uint64_t[]> planned_silences_;
  std::unique_ptr<int64_t[]> planned_parts_ms_;
  uint32_t unit_ = kNoLineYet;
};

#endif  // GAP_REPORT_SCAN_PER_UNIT_STATE_H_
