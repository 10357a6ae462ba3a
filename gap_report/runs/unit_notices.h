// Copyright 2026 The gap_report authors.
//
// --watch --per-unit: a unit that falls silent while the others go on is
// told of by its name, once for each silence.

#ifndef GAP_REPORT_RUNS_UNIT_NOTICES_H_
#define GAP_REPORT_RUNS_UNIT_NOTICES_H_

#include <cstdint>
#include <vector>

#include "runs/watch_rule.h"
#include "scan/per_unit_state.h"

/// Which unit's silence has been told of, in the scan of one log.
class UnitNotices {
 public:
  /// A new scan begins: no unit's silence has been told of.
  void begin();
  /// Tells of each unit of `units` silent for longer than `rule` allows and
  /// not told of yet. The log's time now is its last line's stamp and the
  /// time since that line came, `quiet_ms`.
  void look(const PerUnitState& units, int64_t quiet_ms, const WatchRule& rule);

 private:
  static constexpr int64_t kNotNoticed = INT64_MIN;

  /// By unit: the stamp whose silence has been told of.
  std::vector<int64_t> noticed_since_;
};

#endif  // GAP_REPORT_RUNS_UNIT_NOTICES_H_
