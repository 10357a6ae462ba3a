// Copyright 2026 The gap_report authors.
//
// The schedule of --planned, read from its file.

#ifndef GAP_REPORT_DAYS_PLANNED_FILE_H_
#define GAP_REPORT_DAYS_PLANNED_FILE_H_

#include <memory>
#include <string>

#include "days/planned_schedule.h"

/// A schedule's file is small: one beyond this is refused unread.
inline constexpr size_t kMaxPlannedFileBytes = 1 << 20;

/// Reads the schedule in the file at `path`. Null with `*error` saying why,
/// on one line naming the file: it cannot be opened or read, is too big, or
/// a line of it does not parse (PlannedSchedule::parse()).
std::shared_ptr<const PlannedSchedule> read_planned_file(const std::string& path,
                                                         std::string* error);

#endif  // GAP_REPORT_DAYS_PLANNED_FILE_H_
