// Copyright 2026 The gap_report authors.

#include "runs/unit_notices.h"

#include <string>

#include "outputs/number_text.h"
#include "outputs/planned_part.h"
#include "runs/log_messages.h"
#include "scan/unit_table.h"

// Tells of units that have gone silent while the log is watched, once per silence: noticed_since_
// keeps, per unit, the stamp last told of, so a later line with another stamp makes a new notice
// possible. begin() has to run before look(), which indexes that table by unit number.
void UnitNotices::begin() {
  noticed_since_.assign(UnitTable::kNumbers, kNotNoticed);
}

void UnitNotices::look(const PerUnitState& units, int64_t quiet_ms, const WatchRule& rule) {
  // The last stamp moved on by the quiet time: 36000000 and 5000 give 36005000, so a unit last
  // seen at 35940000 has been silent 65000 ms.
  const int64_t log_now_ms = int64_t{units.last_stamp_ms()} + quiet_ms;
  const auto look_at = [&](uint32_t unit) {
    const UnitRecord& record = units.record(unit);
    const int32_t since_ms = record.previous_stamp_ms;
    // As the rule: a unit with no line yet, or after a midnight stamp, has none to be silent
    // since.
    if (record.summary.lines() == 0 || since_ms == 0) return;
    if (noticed_since_[unit] == since_ms) return;
    const int64_t silent_ms = log_now_ms - since_ms;
    if (!rule.is_above(since_ms, silent_ms)) return;
    noticed_since_[unit] = since_ms;
    say(nullptr, "unit " + std::string(shown_unit_name(units.units().name(unit))) +
                     " silent since " + format_stamp(since_ms) + ", " + format_gap(silent_ms) +
                     " so far" + planned_part_text(rule.planned_ms(since_ms, silent_ms)));
  };
  for (uint32_t unit = 0; unit < units.units().size(); ++unit)
    look_at(unit);
  look_at(UnitTable::kOtherUnits);
}
