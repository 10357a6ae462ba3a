// Copyright 2026 The gap_report authors.

#include "page/day_drawing.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "outputs/number_text.h"
#include "page/planned_drawing.h"
#include "scan/milliseconds.h"
#include "scan/unit_table.h"

namespace {

// The drawings, in the SVG's own units, all of one width so that their
// times line up: the names and the scale on the left, then the plot.
constexpr double kPlotLeft = 112;
constexpr double kPlotWidth = kMinutesPerDay;
constexpr double kDrawingWidth = kPlotLeft + kPlotWidth + 28;

// The strip of the whole day.
constexpr double kStripTop = 4;
constexpr double kStripHeight = 34;
constexpr double kStripBottom = kStripTop + kStripHeight;
constexpr double kStripDrawingHeight = kStripBottom + 20;

// The active hours.
constexpr double kPlotTop = 10;
constexpr double kPlotHeight = 200;
constexpr double kAxisY = kPlotTop + kPlotHeight;
constexpr double kDrawingHeight = kAxisY + 30;
constexpr double kLabelRowHeight = 18;   ///< a row of lengths on the bands
constexpr double kLabelCharWidth = 8.4;  ///< a generous width of one of their characters (14px)
/// Where the clock times below the axis may stand no closer.
constexpr double kMinTickSpacing = 56;

// The lanes of the units.
constexpr double kLaneHeight = 24;
constexpr double kLaneLabelCharWidth = 7.2;  ///< the same for the lanes' lengths (12px)

std::string clock_of_minute(uint32_t minute) {
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02u:%02u", minute / 60 % 100, minute % 60);
  return clock;
}

/// The width a length written on a band takes, with a margin each side.
double label_width(const std::string& text, double char_width) {
  return char_width * static_cast<double>(text.size()) + 8;
}

/// The minutes between the clock times under the axis: the fewest of the
/// steps that keep them apart.
uint32_t tick_minutes(const TimeScale& scale) {
  for (uint32_t step : {5u, 10u, 15u, 20u, 30u, 60u, 120u, 180u, 360u}) {
    if (step * scale.units_per_minute() >= kMinTickSpacing) return step;
  }
  return 720;
}

/// The scale of the bars on the vertical axis: none, half and the busiest bar's lines.
void write_scale(PageWriter& page, uint64_t busiest, uint32_t bar_minutes) {
  page << "<g class=\"scale\"><line x1=\"" << kPlotLeft << "\" y1=\"" << kPlotTop << "\" x2=\""
       << kPlotLeft << "\" y2=\"" << kAxisY << "\"></line>";
  const uint64_t marks[] = {0, busiest / 2, busiest};
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0 && (marks[i] == 0 || marks[i] == marks[i - 1])) continue;
    const double y = busiest == 0 ? kAxisY
                                  : kAxisY - kPlotHeight * static_cast<double>(marks[i]) /
                                                 static_cast<double>(busiest);
    page << "<line x1=\"" << kPlotLeft - 4 << "\" y1=\"" << y << "\" x2=\"" << kPlotLeft
         << "\" y2=\"" << y << "\"></line><text x=\"" << kPlotLeft - 6 << "\" y=\"" << y + 5
         << "\">" << grouped(marks[i]) << "</text>";
  }
  page << "<title>lines per " << bar_stretch(bar_minutes) << "</title></g>\n";
}

void write_bars(PageWriter& page, const DayTimeline& timeline, const TimeScale& scale) {
  const uint32_t bar_minutes = minutes_per_bar(scale.units_per_minute());
  const std::vector<uint64_t> bars = bar_lines(timeline.lines_per_minute(), scale, bar_minutes);
  const uint64_t busiest = *std::max_element(bars.begin(), bars.end());
  write_scale(page, busiest, bar_minutes);
  const double slot = bar_minutes * scale.units_per_minute();
  const double width = slot - std::max(1.0, slot * 0.15);
  page << "<g class=\"minutes\">\n";
  for (size_t bar = 0; bar < bars.size(); ++bar) {
    if (bars[bar] == 0) continue;
    const uint32_t minute = scale.from_minute + static_cast<uint32_t>(bar) * bar_minutes;
    const double height = std::max(1.0, kPlotHeight * static_cast<double>(bars[bar]) / busiest);
    page << "<rect class=\"minute\" x=\"" << scale.x(minute * kMsPerMinute) << "\" y=\""
         << kAxisY - height << "\" width=\"" << width << "\" height=\"" << height << "\"><title>"
         << clock_of_minute(minute);
    if (bar_minutes > 1) page << " to " << clock_of_minute(minute + bar_minutes);
    page << ": " << grouped(bars[bar]) << (bars[bar] == 1 ? " line" : " lines")
         << "</title></rect>\n";
  }
  page << "</g>\n";
}

/// The tooltip of a band: its length, its stamps and the line that ended it.
void write_band_title(PageWriter& page, const Silence& silence, bool ongoing) {
  page << "<title>" << format_gap(silence.length_ms) << " of silence, "
       << format_stamp(silence.start_ms);
  if (ongoing) {
    page << " to the end of the log";
  } else {
    page << " to " << format_stamp(silence.end_ms) << ", ended by line "
         << grouped(silence.line_number) << ": " << shown_line(silence);
  }
  page << "</title>";
}

/// Where a band is drawn: from `top`, `height` high, in a unit's lane or
/// on the day's activity.
struct BandPlace {
  double top;
  double height;
  bool in_lane;
};

/// The lengths written on the bands, drawn once the bands are: no band
/// covers them.
struct Lengths {
  explicit Lengths(size_t rows) : rows(rows) {}
  LabelRows rows;
  std::string text;
};

/// A silence as a band, its length written on it, into `lengths`, in the
/// first of their rows where the length fits within the band.
void write_band(PageWriter& page, const Silence& silence, const TimeScale& scale,
                const BandPlace& place, Lengths* lengths, bool ongoing = false) {
  const double top = place.top;
  const double height = place.height;
  const bool in_lane = place.in_lane;
  const double left = scale.x(silence.start_ms);
  const double width = std::max(1.0, scale.x(silence.end_ms) - left);
  page << (ongoing ? "<g class=\"band ongoing\">" : "<g class=\"band\">");
  write_band_title(page, silence, ongoing);
  page << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << width << "\" height=\""
       << height << "\"></rect>";
  const std::string length = format_gap(silence.length_ms);
  const double label = label_width(length, in_lane ? kLaneLabelCharWidth : kLabelCharWidth);
  const double middle = left + width / 2;
  const int row = width >= label ? lengths->rows.place(middle - label / 2, middle + label / 2) : -1;
  if (row >= 0) {
    const double y = in_lane ? top + height / 2 + 4 : top + 4 + kLabelRowHeight * (row + 1) - 4;
    lengths->text += "<text class=\"length\" x=\"";
    append_coordinate(middle, &lengths->text);
    lengths->text += "\" y=\"";
    append_coordinate(y, &lengths->text);
    lengths->text += "\">" + length + "</text>";
  }
  page << "</g>\n";
}

/// The clock times of `scale`, tick_minutes() apart, with their lines from
/// `top` down to `bottom`; their labels below `bottom` where `labelled`.
void write_ticks(PageWriter& page, const TimeScale& scale, double top, double bottom,
                 bool labelled) {
  const uint32_t step = tick_minutes(scale);
  page << "<g class=\"hours\">\n";
  for (uint32_t minute = scale.from_minute; minute <= scale.to_minute; minute += step) {
    const double x = scale.x(minute * kMsPerMinute);
    page << "<g class=\"hour\"><line x1=\"" << x << "\" y1=\"" << top << "\" x2=\"" << x
         << "\" y2=\"" << bottom + (labelled ? 4 : 0) << "\"></line>";
    if (labelled)
      page << "<text x=\"" << x << "\" y=\"" << bottom + 21 << "\">" << clock_of_minute(minute)
           << "</text>";
    page << "</g>\n";
  }
  page << "</g>\n";
}

/// The strip of the whole day: its bars and silences, small, and a frame
/// round the hours drawn large below it.
void write_strip(PageWriter& page, const DayTimeline& timeline,
                 const std::vector<Silence>& silences, const TimeScale& shown) {
  const TimeScale day{0, kMinutesPerDay, kPlotLeft, kPlotWidth};
  page << "<svg class=\"overview\" viewBox=\"0 0 " << kDrawingWidth << " " << kStripDrawingHeight
       << "\" role=\"img\"><title>The whole day, 00:00 to 24:00; in the frame, the hours drawn "
          "below</title>\n<text class=\"strip-name\" x=\""
       << kPlotLeft - 8 << "\" y=\"" << kStripTop + kStripHeight / 2 + 5
       << "\">whole day</text><rect class=\"strip\" x=\"" << kPlotLeft << "\" y=\"" << kStripTop
       << "\" width=\"" << kPlotWidth << "\" height=\"" << kStripHeight << "\"></rect>\n";
  const PlannedDay* planned = timeline.planned();
  if (planned != nullptr) page << planned_bands(*planned, day, kStripTop, kStripHeight, 0);
  for (uint32_t hour = 0; hour <= 24; hour += 3) {
    const double x = day.x(hour * kMsPerHour);
    page << "<line class=\"strip-hour\" x1=\"" << x << "\" y1=\"" << kStripTop << "\" x2=\"" << x
         << "\" y2=\"" << kStripBottom + 3 << "\"></line><text class=\"strip-hour\" x=\"" << x
         << "\" y=\"" << kStripBottom + 16 << "\">" << clock_of_minute(hour * 60) << "</text>\n";
  }
  const uint32_t bar_minutes = minutes_per_bar(day.units_per_minute());
  const std::vector<uint64_t> bars = bar_lines(timeline.lines_per_minute(), day, bar_minutes);
  const uint64_t busiest = *std::max_element(bars.begin(), bars.end());
  for (size_t bar = 0; bar < bars.size(); ++bar) {
    if (bars[bar] == 0) continue;
    const double height =
        std::max(1.0, (kStripHeight - 2) * static_cast<double>(bars[bar]) / busiest);
    page << "<rect class=\"bar\" x=\"" << day.x(bar * bar_minutes * kMsPerMinute) << "\" y=\""
         << kStripBottom - height << "\" width=\"" << bar_minutes * day.units_per_minute() - 1
         << "\" height=\"" << height << "\"></rect>";
  }
  if (planned != nullptr) page << planned_silence_bands(*planned, day, kStripTop, kStripHeight);
  for (const Silence& silence : silences) {
    if (!silence.is_within_day()) continue;
    const double left = day.x(silence.start_ms);
    page << "<rect class=\"strip-band\" x=\"" << left << "\" y=\"" << kStripTop << "\" width=\""
         << std::max(1.0, day.x(silence.end_ms) - left) << "\" height=\"" << kStripHeight
         << "\"></rect>";
  }
  const double frame_left = day.x(shown.from_minute * kMsPerMinute);
  page << "\n<rect class=\"window\" x=\"" << frame_left << "\" y=\"" << kStripTop - 2
       << "\" width=\"" << day.x(shown.to_minute * kMsPerMinute) - frame_left << "\" height=\""
       << kStripHeight + 4 << "\"></rect>\n</svg>\n";
  if (planned != nullptr) page << availability_strip(timeline, day, kDrawingWidth, 13, true);
}

/// The name of a lane: a unit's name that fills the bytes a unit word keeps
/// may go on past them, and ends in an ellipsis.
void write_lane_name(PageWriter& page, const std::string& name, bool cut, double top) {
  page << "<g class=\"lane-name\">";
  if (cut) {
    page << "<title>" << escape_log_text(name) << "&#x2026;: a unit's name is kept to its first "
         << static_cast<uint64_t>(UnitTable::kUnitWordBytes) << " bytes</title>";
  }
  page << "<text x=\"" << kPlotLeft - 8 << "\" y=\"" << top + kLaneHeight / 2 + 5 << "\">"
       << escape_log_text(name) << (cut ? "&#x2026;" : "") << "</text></g>";
}

/// The lanes of the units under the day's activity, each with its
/// silences: those kept for the page and those to the end of the log.
void write_lanes(PageWriter& page, const UnitLanes& lanes, const std::vector<Silence>& silences,
                 const TimeScale& scale) {
  const double bottom = kPlotTop + kLaneHeight * static_cast<double>(lanes.names.size());
  page << "<p class=\"lanes\" id=\"unit-lanes\">Each unit's silences in a lane of its own: the "
       << grouped(UnitLanes::kMaxUnitLanes)
       << " units with the most lines, the rest together as other; in violet, a unit silent to "
          "the end of the log.</p>\n"
       << "<svg class=\"lanes\" viewBox=\"0 0 " << kDrawingWidth << " " << bottom + 4
       << "\" role=\"img\">\n";
  write_ticks(page, scale, kPlotTop, bottom, false);
  std::string all_lengths;
  for (size_t lane = 0; lane < lanes.names.size(); ++lane) {
    const double top = kPlotTop + kLaneHeight * static_cast<double>(lane);
    page << "<g class=\"lane\">";
    write_lane_name(page, lanes.names[lane], lane < lanes.cut.size() && lanes.cut[lane], top);
    page << "<line x1=\"" << kPlotLeft << "\" y1=\"" << top + kLaneHeight << "\" x2=\""
         << kPlotLeft + kPlotWidth << "\" y2=\"" << top + kLaneHeight << "\"></line>\n";
    Lengths lengths(1);  // a unit's silences do not overlap
    for (const Silence& silence : silences) {
      if (silence.is_within_day() && lanes.lane_of(silence.unit) == lane)
        write_band(page, silence, scale, {top + 3, kLaneHeight - 6, true}, &lengths);
    }
    for (const Silence& silence : lanes.to_end) {
      if (silence.is_within_day() && lanes.lane_of(silence.unit) == lane)
        write_band(page, silence, scale, {top + 3, kLaneHeight - 6, true}, &lengths, true);
    }
    page << "</g>\n";
    all_lengths += lengths.text;
  }
  page << "<g class=\"lengths\">" << all_lengths << "</g>\n</svg>\n";
}

}  // namespace

TimeScale active_hours(const std::array<uint64_t, kMinutesPerDay>& minutes, double left,
                       double width) {
  const auto busy = [](uint64_t lines) { return lines != 0; };
  const auto first = std::find_if(minutes.begin(), minutes.end(), busy);
  if (first == minutes.end()) return {0, kMinutesPerDay, left, width};
  const auto last = std::find_if(minutes.rbegin(), minutes.rend(), busy);
  const uint32_t from = static_cast<uint32_t>(first - minutes.begin()) / 60 * 60;
  const uint32_t to = (static_cast<uint32_t>(minutes.rend() - last) + 59) / 60 * 60;
  return {from, to, left, width};
}

std::vector<uint64_t> bar_lines(const std::array<uint64_t, kMinutesPerDay>& minutes,
                                const TimeScale& scale, uint32_t bar_minutes) {
  std::vector<uint64_t> bars((scale.to_minute - scale.from_minute + bar_minutes - 1) / bar_minutes);
  for (uint32_t minute = scale.from_minute; minute < scale.to_minute; ++minute)
    bars[(minute - scale.from_minute) / bar_minutes] += minutes[minute];
  return bars;
}

std::string bar_stretch(uint32_t bar_minutes) {
  return bar_minutes == 1 ? "minute" : std::to_string(bar_minutes) + " minutes";
}

uint32_t minutes_per_bar(double units_per_minute) {
  for (uint32_t minutes : {1u, 2u, 5u, 10u, 15u, 30u}) {
    if (minutes * units_per_minute >= kMinBarWidth) return minutes;
  }
  return 60;
}

int LabelRows::place(double left, double right) {
  for (size_t row = 0; row < taken_.size(); ++row) {
    auto& taken = taken_[row];
    const bool free = std::none_of(taken.begin(), taken.end(), [&](const auto& label) {
      return left < label.second && label.first < right;
    });
    if (free) {
      taken.emplace_back(left, right);
      return static_cast<int>(row);
    }
  }
  return -1;
}

void write_day_drawing(PageWriter& page, const DayTimeline& timeline,
                       const std::vector<Silence>& silences, const UnitLanes* lanes) {
  const TimeScale scale = active_hours(timeline.lines_per_minute(), kPlotLeft, kPlotWidth);
  const PlannedDay* planned = timeline.planned();
  page << timeline_legend(false, minutes_per_bar(scale.units_per_minute()), true,
                          planned != nullptr);
  write_strip(page, timeline, silences, scale);
  page << "<svg class=\"timeline\" viewBox=\"0 0 " << kDrawingWidth << " " << kDrawingHeight
       << "\" role=\"img\">\n";
  // Planned time behind all, its labels along the top; the planned
  // silences under the reported ones.
  if (planned != nullptr) page << planned_bands(*planned, scale, kPlotTop, kPlotHeight, 13);
  write_ticks(page, scale, kPlotTop, kAxisY, true);
  if (planned != nullptr) page << planned_silence_bands(*planned, scale, kPlotTop, kPlotHeight);
  // A silence at least as long as a bar goes under the bars, which hide no
  // more than its ends; a shorter one over them, as a bar could hide it
  // whole. The lengths over all.
  Lengths lengths(static_cast<size_t>((kPlotHeight - 4) / kLabelRowHeight));
  const double bar_width = minutes_per_bar(scale.units_per_minute()) * scale.units_per_minute();
  const auto write_bands = [&](bool under_bars) {
    page << "<g class=\"bands\">\n";
    for (const Silence& silence : silences) {
      const bool under = scale.x(silence.end_ms) - scale.x(silence.start_ms) >= bar_width;
      if (silence.is_within_day() && under == under_bars)
        write_band(page, silence, scale, {kPlotTop, kPlotHeight, false}, &lengths);
    }
    page << "</g>\n";
  };
  write_bands(true);
  write_bars(page, timeline, scale);
  write_bands(false);
  page << "<g class=\"lengths\">" << lengths.text << "</g>\n<line class=\"axis\" x1=\"" << kPlotLeft
       << "\" y1=\"" << kAxisY << "\" x2=\"" << kPlotLeft + kPlotWidth << "\" y2=\"" << kAxisY
       << "\"></line>\n</svg>\n";
  if (lanes != nullptr) write_lanes(page, *lanes, silences, scale);
}
