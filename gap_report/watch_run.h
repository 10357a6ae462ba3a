// Copyright 2026 The gap_report authors.
//
// --watch: the log followed as the equipment writes it. Standard output gets
// the report a run over the finished log would give, each line as soon as
// it is known; standard error tells of a silence while it goes on.

#ifndef GAP_REPORT_WATCH_RUN_H_
#define GAP_REPORT_WATCH_RUN_H_

#include <cstdint>
#include <optional>
#include <string>

#include "carried_entry.h"

struct CommandLine;

/// Runs the watch `line` asks for until an ending signal, and returns the
/// exit status: 130 after an interrupt (143 after SIGTERM), 1 when the log
/// could not be read or the report not written.
int run_watch(const CommandLine& line);

/// The stamp, in the next day's terms, from which the next day's first line
/// is measured when the watch goes on from a day to the next; nothing when it
/// is measured from no line. `entry` is the day's carried entry at its end,
/// `lines` how many lines the day had, and `carried` what the day itself was
/// measured from.
std::optional<int32_t> carry_into_next_day(const CarriedEntry& entry, uint64_t lines,
                                           std::optional<int32_t> carried);

#endif  // GAP_REPORT_WATCH_RUN_H_
