// Copyright 2026 The gap_report authors.
//
// One line of a schedule of planned quiet periods (planned_schedule.h): the
// days it is on, its span, its label, with blanks (spaces, tabs) between.
// A `#` anywhere starts a comment, which ends the label; the label is what
// stands before it, the blanks around it cut, and may be empty. Weekday
// names (mon to sun) and `all day` are read in any case. 24:00 is only an
// end; an end equal to its start is refused, and so is a span to a date that
// does not end after its start; only a date's period may end on another
// date. Dates are those of 2000 to 2099 that exist.

#ifndef GAP_REPORT_DAYS_PLANNED_LINE_H_
#define GAP_REPORT_DAYS_PLANNED_LINE_H_

#include <string>
#include <string_view>

#include "days/planned_schedule.h"

/// `line` without its comment (from `#` on) and the blanks around the rest:
/// empty for a line that holds no period.
std::string_view planned_line_text(std::string_view line);

/// Reads the period of `line`, its comment and blanks cut, into `*period`
/// (all but its line number); on a line that does not parse, what was
/// expected and what was found: "expected an end after the start, found
/// '08:00-2027-01-04 07:00'". Empty when it parses.
std::string read_planned_period(std::string_view line, PlannedPeriod* period);

#endif  // GAP_REPORT_DAYS_PLANNED_LINE_H_
