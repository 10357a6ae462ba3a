// Copyright 2026 The gap_report authors.
//
// How the live runs tell the part of a silence that lay in planned quiet
// time (--planned): "silent since 11:59:50'000, +1h15m10.000s so far (+2700s
// of it planned)".

#ifndef GAP_REPORT_OUTPUTS_PLANNED_PART_H_
#define GAP_REPORT_OUTPUTS_PLANNED_PART_H_

#include <cstdint>
#include <string>

/// " (+Ns of it planned)", N the whole seconds of `planned_ms`; empty when
/// that is none.
inline std::string planned_part_text(int64_t planned_ms) {
  const int64_t seconds = planned_ms / 1000;
  if (seconds <= 0) return std::string();
  return " (+" + std::to_string(seconds) + "s of it planned)";
}

#endif  // GAP_REPORT_OUTPUTS_PLANNED_PART_H_
