// Copyright 2026 The gap_report authors.

#include "scan/per_unit_state.h"

#include <algorithm>

// Keeps each unit's tallies in parallel arrays indexed by unit number, and turns them into
// summaries and a list of the units still silent at the log's end. Taking a line sets `unit_`, and
// count_silence() charges that unit, so it must run before the next line is taken. The integer
// arrays need their () to start at zero; the structs have member initializers.
PerUnitState::PerUnitState()
    : lines_(new UnitLines[UnitTable::kNumbers]),
      silences_(new UnitSilences[UnitTable::kNumbers]),
      line_wraps_(new uint32_t[UnitTable::kNumbers]()),
      planned_silences_(new uint64_t[UnitTable::kNumbers]()),
      planned_parts_ms_(new int64_t[UnitTable::kNumbers]()) {}

void PerUnitState::count_silence(int32_t start_ms, int32_t end_ms) {
  silences_[unit_].add(start_ms, end_ms, GapRule::gap_ms(start_ms, end_ms));
}

UnitRecord PerUnitState::record(uint32_t number) const {
  const UnitLines& lines = lines_[number];
  const UnitSilences& silences = silences_[number];
  UnitRecord record;
  record.previous_stamp_ms = lines.previous_stamp_ms;
  record.summary.add_counted_silences(silences.silences, planned_silences_[number],
                                      silences.silent_ms, silences.longest_ms,
                                      silences.longest_start_ms, silences.longest_end_ms);
  // A unit's silences lie within its log: each whole in silent_ms.
  record.unplanned_silent_ms = silences.silent_ms - planned_parts_ms_[number];
  // A unit whose lines all lacked a whole time has lines but no stamp; kNoStamp must not pass for
  // one.
  const bool has_stamps = lines.first_ms != UnitLines::kNoStamp;
  // Widened before the shift, since 32 bits cannot be shifted by 32: 1 wrap and 5 lines make
  // 4294967301.
  record.summary.add_counted_lines(uint64_t{line_wraps_[number]} << 32 | lines.lines, has_stamps,
                                   has_stamps ? lines.first_ms : 0, lines.last_ms);
  return record;
}

std::vector<SilenceToEnd> PerUnitState::silences_to_end(const GapRule& rule,
                                                        int32_t last_stamp_ms) const {
  std::vector<SilenceToEnd> silences;
  const auto look_at = [&](uint32_t unit) {
    const int32_t start_ms = lines_[unit].previous_stamp_ms;
    // A count of 0 after a wrap still means that the unit spoke.
    if ((lines_[unit].lines == 0 && line_wraps_[unit] == 0) ||
        !rule.is_silence(start_ms, last_stamp_ms))
      return;
    SilenceToEnd silence{unit, start_ms, last_stamp_ms};
    // Capped at the silence's length, so that the rest does not fall below 0: 5000 ms planned
    // against a silence of 3000 counts as 3000.
    silence.planned_ms = static_cast<int32_t>(
        std::min<int64_t>(rule.planned_part_ms(start_ms, last_stamp_ms), silence.length_ms()));
    if (rule.is_above(silence.unplanned_ms())) silences.push_back(silence);
  };
  for (uint32_t unit = 0; unit < units_.size(); ++unit)
    look_at(unit);
  look_at(UnitTable::kOtherUnits);
  // Stable, so that equal stamps stay in the order looked at: by unit number, kOtherUnits last.
  std::stable_sort(
      silences.begin(), silences.end(),
      [](const SilenceToEnd& a, const SilenceToEnd& b) { return a.start_ms < b.start_ms; });
  return silences;
}
