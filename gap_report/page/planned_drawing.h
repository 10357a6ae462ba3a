// Copyright 2026 The gap_report authors.
//
// The planned quiet periods on the pages (--planned): the planned stretches
// as hatched bands behind a day's drawing, labelled where the label fits;
// the planned silences as bands lighter than the reported ones; and the
// availability strip, one cell an hour coloured by the hour's availability,
// its planned time hatched. The day's page and the days' page draw them
// alike, each on its own scale.

#ifndef GAP_REPORT_PAGE_PLANNED_DRAWING_H_
#define GAP_REPORT_PAGE_PLANNED_DRAWING_H_

#include <string>

#include "outputs/day_availability.h"
#include "page/day_drawing.h"
#include "page/day_timeline.h"
#include "page/planned_day.h"

/// The style of the planned marks, a <style> element for the page's head.
const char* planned_style();
/// The hatching's pattern, which the drawings refer to: once in the page's
/// body, before them.
const char* planned_pattern();
/// The legend's keys of the planned marks.
const char* planned_legend_keys();

/// The planned stretches of `planned` within `scale`, as hatched bands from
/// `top`, `height` high, each labelled in letters of `font_px` where its
/// label fits in it (unlabelled where `font_px` is 0).
std::string planned_bands(const PlannedDay& planned, const TimeScale& scale, double top,
                          double height, double font_px);

/// The planned silences of `planned` within `scale`, as bands from `top`,
/// `height` high; a silence begun in the day before from the day's start.
/// Drawn `later_ms` later, kMsPerDay for their parts in the day before.
std::string planned_silence_bands(const PlannedDay& planned, const TimeScale& scale, double top,
                                  double height, int64_t later_ms = 0);

/// The class of an hour's cell in the availability strip: "none" where none
/// of the hour was unplanned, else "a0" (below half of it available) to "a4"
/// (all of it).
const char* availability_class(const AvailabilityShare& hour);

/// The availability strip of `timeline`'s day, which has a planned day: an
/// SVG of `drawing_width`, the day's 24 hours laid along `day` (a scale of
/// the whole day), as high as letters of `name_px` fit, its name left of
/// them where `named`.
std::string availability_strip(const DayTimeline& timeline, const TimeScale& day,
                               double drawing_width, double name_px, bool named);

#endif  // GAP_REPORT_PAGE_PLANNED_DRAWING_H_
