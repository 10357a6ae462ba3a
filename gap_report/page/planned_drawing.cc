// Copyright 2026 The gap_report authors.

#include "page/planned_drawing.h"

#include <algorithm>
#include <cstdio>

#include "outputs/number_text.h"
#include "page/timeline_page.h"
#include "scan/milliseconds.h"

namespace {

// The fills named planned-hatch need the pattern of planned_pattern() on the same page.
// `pointer-events: none` on the hatched cells lets the mouse reach the hour's cell beneath, so its
// tooltip still shows.
constexpr char kPlannedStyle[] = R"(<style>
svg .planned-band rect { fill: url(#planned-hatch); stroke: #8a94a6; stroke-width: 0.6; }
svg .planned-band text { font-family: sans-serif; fill: #2f3847; paint-order: stroke; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; }
svg .band.planned rect { fill: #f2d9ab; fill-opacity: 0.5; stroke: #e3bc7a; stroke-width: 0.6; stroke-dasharray: 3 2; }
svg.availability { width: 100%; height: auto; display: block; margin: 0 0 0.6em; }
svg .cell { stroke: #fff; stroke-width: 1; }
svg .cell.a0 { fill: #d73027; }
svg .cell.a1 { fill: #fc8d59; }
svg .cell.a2 { fill: #fee08b; }
svg .cell.a3 { fill: #91cf60; }
svg .cell.a4 { fill: #1a9850; }
svg .cell.none { fill: #c8c8c8; }
svg rect.cell-planned { fill: url(#planned-hatch); fill-opacity: 0.7; pointer-events: none; }
p.legend .key.planned { background: repeating-linear-gradient(45deg, #8a94a6 0 2px, #eef0f4 2px 6px); border: 1px solid #8a94a6; }
p.legend .key.planned-silence { background: rgba(242, 217, 171, 0.5); border: 1px dashed #e3bc7a; }
p.legend .key.availability { background: linear-gradient(90deg, #d73027, #fc8d59, #fee08b, #91cf60, #1a9850); }
</style>
)";

// An <svg> of no size, taken out of the layout, that only holds the pattern the style refers to by
// id.
constexpr char kPlannedPattern[] =
    "<svg class=\"patterns\" width=\"0\" height=\"0\" style=\"position: absolute\" "
    "aria-hidden=\"true\"><defs><pattern id=\"planned-hatch\" width=\"8\" height=\"8\" "
    "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\"><rect width=\"8\" "
    "height=\"8\" fill=\"#eef0f4\"></rect><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"8\" "
    "stroke=\"#8a94a6\" stroke-width=\"3\"></line></pattern></defs></svg>\n";

constexpr char kPlannedLegendKeys[] =
    "<span class=\"key planned\"></span>planned time, labelled where the label fits"
    "<span class=\"key planned-silence\"></span>a planned silence: above the threshold, but its "
    "unplanned part not, so not reported"
    "<span class=\"key availability\"></span>each hour's availability, red (none) to green "
    "(all), grey where all of it was planned";

/// Where the availability strip's cells start, and their height for each
/// pixel of its name's letters.
constexpr double kCellTop = 2;
// A name of 20 px gives cells 28 units high.
constexpr double kCellHeightPerNamePx = 1.4;

std::string coordinate(double number) {
  std::string text;
  append_coordinate(number, &text);
  return text;
}

/// A time of the day to the minute, "12:45"; the day's end "24:00".
std::string clock_text(int64_t ms) {
  // The hours are not wrapped at 24, which is what gives "24:00" for 86,400,000 ms. Seconds are
  // dropped, not rounded: 12:45:59 gives "12:45".
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(ms / kMsPerHour),
                static_cast<int>(ms % kMsPerHour / kMsPerMinute));
  return clock;
}

/// A rectangle of a drawing, `top` to `top` plus `height`, along a stretch
/// of time.
struct TimeRect {
  double left = 0;
  double width = 0;  ///< 0: the stretch lies outside the scale
  double top = 0;
  double height = 0;

  /// The stretch from `start_ms` to `end_ms` cut to `scale`.
  TimeRect(const TimeScale& scale, int64_t start_ms, int64_t end_ms, double top, double height)
      : top(top), height(height) {
    // Widened to 64 bits before the product. On a scale of the whole day a stretch from 23:30 to
    // 26:00 is cut to 23:30 to 24:00.
    const int64_t from_ms = std::max<int64_t>(start_ms, int64_t{scale.from_minute} * kMsPerMinute);
    const int64_t to_ms = std::min<int64_t>(end_ms, int64_t{scale.to_minute} * kMsPerMinute);
    // Empty after the cut: `width` stays 0 and shown() is false. Callers test that before they
    // write the rectangle.
    if (to_ms <= from_ms) return;
    left = scale.x(static_cast<int32_t>(from_ms));
    // A stretch that is on the scale at all gets at least one unit, so a very short one can still
    // be seen and pointed at.
    width = std::max(1.0, scale.x(static_cast<int32_t>(to_ms)) - left);
  }
  bool shown() const { return width > 0; }
  /// Its <rect>, with the attributes `attributes` first.
  std::string svg(const char* attributes = "") const {
    // `attributes` is joined directly to x, so it must end with a space when it is not empty.
    return std::string("<rect ") + attributes + "x=\"" + coordinate(left) + "\" y=\"" +
           coordinate(top) + "\" width=\"" + coordinate(width) + "\" height=\"" +
           coordinate(height) + "\"></rect>";
  }
};

// `share` is a fraction: 0.9567 gives "95.7%". Rounding can show "100.0%" for a share just below
// 1, which availability_class() still puts in "a3".
std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

/// The tooltip of an hour's cell: its availability and what it is made of.
std::string cell_title(int hour, const AvailabilityShare& share) {
  std::string title = clock_text(int64_t{hour} * kMsPerHour) + " to " +
                      clock_text(int64_t{hour + 1} * kMsPerHour) + ": ";
  // Empty for an hour with no unplanned time to measure, which is therefore called planned, not 0%
  // available.
  const std::optional<double> availability = share.availability();
  if (availability) {
    title += percent(*availability) + " available";
    if (share.planned_ms != 0) title += ", " + format_gap(share.planned_ms) + " planned";
    if (share.unplanned_silent_ms != 0)
      title += ", " + format_gap(share.unplanned_silent_ms) + " silent unplanned";
  } else {
    title += "planned throughout";
  }
  return title + "; " + grouped(share.silences) +
         (share.silences == 1 ? " silence, " : " silences, ") + grouped(share.lines) +
         (share.lines == 1 ? " line" : " lines");
}

}  // namespace

const char* planned_style() {
  return kPlannedStyle;
}

const char* planned_pattern() {
  return kPlannedPattern;
}

const char* planned_legend_keys() {
  return kPlannedLegendKeys;
}

// Bands outside the scale are left out and the others are cut to it, but the tooltip gives the
// band's full times.
std::string planned_bands(const PlannedDay& planned, const TimeScale& scale, double top,
                          double height, double font_px) {
  std::string svg = "<g class=\"planned-bands\">";
  for (const PlannedBand& band : planned.bands()) {
    const TimeRect rect(scale, band.start_ms, band.end_ms, top, height);
    if (!rect.shown()) continue;
    // Escaped once for both the tooltip and the text. The width below is taken from the unescaped
    // label, as an escaped character is several letters in the markup but one on the page.
    const std::string label = escape_log_text(band.label);
    svg += "<g class=\"planned-band\"><title>" + label + (label.empty() ? "" : ": ") + "planned, " +
           clock_text(band.start_ms) + " to " + clock_text(band.end_ms) + "</title>" + rect.svg();
    // A generous width for its letters, with a margin each side.
    const double label_width = 0.62 * font_px * static_cast<double>(band.label.size()) + 8;
    // A `font_px` of 0 turns the labels off; the tooltip still names the band.
    if (font_px > 0 && !band.label.empty() && label_width <= rect.width) {
      svg += "<text x=\"" + coordinate(rect.left + 4) + "\" y=\"" + coordinate(top + font_px + 2) +
             "\" style=\"font-size: " + coordinate(font_px) + "px\">" + label + "</text>";
    }
    svg += "</g>";
  }
  return svg + "</g>\n";
}

// `later_ms` moves only the rectangles. The tooltip keeps the stamps of the day whose scan found
// the silence, also when it is drawn in the row of the day before.
std::string planned_silence_bands(const PlannedDay& planned, const TimeScale& scale, double top,
                                  double height, int64_t later_ms) {
  std::string svg = "<g class=\"planned-silences\">";
  // The longest come first, so a shorter band that overlaps a longer one is painted over it and
  // can still be pointed at.
  for (const PlannedSilence& silence : planned.longest_planned_silences()) {
    const TimeRect rect(scale, silence.start_ms + later_ms, silence.end_ms + later_ms, top, height);
    if (!rect.shown()) continue;
    svg += "<g class=\"band planned\"><title>" + format_gap(silence.length_ms) + " of silence, " +
           format_stamp(silence.start_ms) + " to " + format_stamp(silence.end_ms) +
           ", ended by line " + grouped(silence.line_number) + "; " +
           format_gap(silence.planned_ms) + " of it planned: not reported</title>" + rect.svg() +
           "</g>";
  }
  return svg + "</g>\n";
}

const char* availability_class(const AvailabilityShare& hour) {
  const std::optional<double> availability = hour.availability();
  // An hour planned throughout has no share to grade and is drawn grey.
  if (!availability) return "none";
  // The limits are tested from the top down, so the first that holds decides: 0.97 gives "a3" and
  // 0.8 exactly "a2". Only an hour without any unplanned silence gets "a4".
  if (*availability >= 1) return "a4";
  if (*availability >= 0.95) return "a3";
  if (*availability >= 0.8) return "a2";
  if (*availability >= 0.5) return "a1";
  return "a0";
}

// Draws one cell an hour with the planned stretches hatched over them. `drawing_width` and `day`
// should be those of the drawing above it, or the hours would not line up.
std::string availability_strip(const DayTimeline& timeline, const TimeScale& day,
                               double drawing_width, double name_px, bool named) {
  // The timeline must have a planned day: the pointer is followed without a test, so callers check
  // planned() first.
  const PlannedDay& planned = *timeline.planned();
  const DayAvailability hours = planned.availability(timeline.lines_per_minute());
  const double cell_height = kCellHeightPerNamePx * name_px;
  // The margin `kCellTop` is counted above and below the cells: a `name_px` of 20 gives a height
  // of 2 * 2 + 28 = 32.
  std::string svg = "<svg class=\"availability\" viewBox=\"0 0 " + coordinate(drawing_width) + " " +
                    coordinate(kCellTop * 2 + cell_height) +
                    "\" role=\"img\"><title>The availability of each hour: the share of its "
                    "unplanned time that was not silent</title>";
  if (named) {
    // Sets the baseline so that the name stands about midway in the cells: at 20 px it is 2 + (28
    // + 20) / 2 - 2 = 24.
    svg += "<text class=\"strip-name\" x=\"" + coordinate(day.left - 8) + "\" y=\"" +
           coordinate(kCellTop + (cell_height + name_px) / 2 - 2) +
           "\" style=\"font-size: " + coordinate(name_px) + "px\">availability</text>";
  }
  for (int hour = 0; hour < 24; ++hour) {
    const AvailabilityShare& share = hours.hour(hour);
    // The width is the distance to the next hour's x, so neighbouring cells meet without a gap on
    // a scale of any width.
    const double left = day.x(hour * kMsPerHour);
    svg += std::string("<rect class=\"cell ") + availability_class(share) + "\" x=\"" +
           coordinate(left) + "\" y=\"" + coordinate(kCellTop) + "\" width=\"" +
           coordinate(day.x((hour + 1) * kMsPerHour) - left) + "\" height=\"" +
           coordinate(cell_height) + "\"><title>" + cell_title(hour, share) + "</title></rect>";
  }
  // Comes after the cells, as the hatch has to be painted over their colours. A band can cover
  // part of an hour, whose colour then shows beside it.
  for (const PlannedBand& band : planned.bands()) {
    const TimeRect rect(day, band.start_ms, band.end_ms, kCellTop, cell_height);
    if (rect.shown()) svg += rect.svg("class=\"cell-planned\" ");
  }
  return svg + "</svg>\n";
}
