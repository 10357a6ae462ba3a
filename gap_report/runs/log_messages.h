// Copyright 2026 The gap_report authors.
//
// What a run started with arguments says on standard error of the logs it
// reads, all in one form: "gap_report: LOG: what happened".

#ifndef GAP_REPORT_RUNS_LOG_MESSAGES_H_
#define GAP_REPORT_RUNS_LOG_MESSAGES_H_

#include <string>
#include <string_view>

#include "days/day_log.h"

/// Says `text` (without a line feed) on standard error after the program's
/// name and, where `log` is not null, the log's: "gap_report: LOG: TEXT".
void say(const DayLog* log, std::string_view text);

/// Says one of the dialogue's own lines (messages.h) of `log`: as the
/// dialogue does where `log` is null, else as say() does.
void say_message(const DayLog* log, const char* message);

#endif  // GAP_REPORT_RUNS_LOG_MESSAGES_H_
