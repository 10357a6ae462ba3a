// Copyright 2026 The gap_report authors.

#include "days/planned_file.h"

#include <optional>

#include "platform/platform.h"

// Gathers the whole file in memory before any line is parsed. Each way to fail,
// PlannedSchedule::parse() included, sets `*error` before null is returned.
std::shared_ptr<const PlannedSchedule> read_planned_file(const std::string& path,
                                                         std::string* error) {
  LogFile file;
  if (!file.open(path)) {
    *error = "option --planned: " + path + ": cannot be opened (" + file.open_failure() + ")";
    return nullptr;
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    // The bytes gathered so far are also the next offset, so a short read is simply continued.
    const int64_t count = file.read_at(text.size(), buffer, sizeof(buffer));
    if (count < 0) {
      *error = "option --planned: " + path + ": cannot be read";
      return nullptr;
    }
    if (count == 0) break;
    text.append(buffer, static_cast<size_t>(count));
    // Checked after each append: exactly 1048576 bytes still pass, one more is refused.
    if (text.size() > kMaxPlannedFileBytes) {
      *error = "option --planned: " + path + ": is over 1 MiB; a schedule is a small text file";
      return nullptr;
    }
  }
  std::optional<PlannedSchedule> schedule = PlannedSchedule::parse(text, path, error);
  if (!schedule) return nullptr;
  return std::make_shared<const PlannedSchedule>(std::move(*schedule));
}
