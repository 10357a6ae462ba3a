// Copyright 2026 The gap_report authors.

#include "page/timeline_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outputs/number_text.h"
#include "outputs/windows_1252.h"
#include "page/day_drawing.h"
#include "page/day_timeline.h"
#include "page/planned_drawing.h"
#include "platform/platform.h"
#include "scan/milliseconds.h"
#include "scan/unit_table.h"

namespace {

// Widens the float for printf and lets %g cut it to six significant digits, so 0.1f reads "0.1 s"
// and not the long tail of its binary value, and 2.5 reads "2.5 s".
std::string format_threshold(float threshold_seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(threshold_seconds));
  return text;
}

// The class names here must match those the drawings, the legend and the table write. The rgba()
// colours of the legend's keys repeat the fills of the bands (232, 163, 61 is #e8a33d), so change
// both together. The .across and .ongoing rules override the plain band's colours by having one
// class more, and keep its opacity.
constexpr char kStyle[] = R"(<style>
body { font-family: sans-serif; margin: 1.5em; color: #222; background: #fff; }
h1 { font-size: 1.3em; margin: 0 0 0.6em; }
table.figures th { text-align: left; font-weight: normal; color: #555; padding-right: 1.5em; }
table.figures td { font-family: monospace; }
p.note { color: #833; }
svg.timeline, svg.overview { width: 100%; height: auto; display: block; }
svg.overview { margin: 0.6em 0 0.2em; }
svg.timeline { margin: 0 0 1em; }
svg .minute { fill: #4a6fa5; }
svg .band rect { fill: #e8a33d; fill-opacity: 0.45; stroke: #c0771a; stroke-width: 0.6; }
svg .lengths text { pointer-events: none; font: 14px sans-serif; fill: #5a3300; text-anchor: middle; paint-order: stroke; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; }
svg .hour line { stroke: #ccc; stroke-width: 0.8; }
svg .hour text { font: 17px sans-serif; fill: #444; text-anchor: middle; }
svg .axis { stroke: #555; stroke-width: 1; }
svg .scale line { stroke: #555; stroke-width: 1; }
svg .scale text { font: 15px sans-serif; fill: #444; text-anchor: end; }
svg rect.strip { fill: #f6f6f6; stroke: #bbb; stroke-width: 0.8; }
svg rect.bar { fill: #4a6fa5; }
svg rect.strip-band { fill: #e8a33d; fill-opacity: 0.45; }
svg rect.window { fill: none; stroke: #222; stroke-width: 2; }
svg line.strip-hour { stroke: #bbb; stroke-width: 0.8; }
svg text.strip-hour { font: 13px sans-serif; fill: #555; text-anchor: middle; }
svg text.strip-name { font: 13px sans-serif; fill: #555; text-anchor: end; }
p.legend { font-size: 0.9em; color: #444; }
p.legend .key { display: inline-block; width: 1.4em; height: 0.8em; vertical-align: baseline; margin: 0 0.3em 0 1em; }
p.legend .key.minute { background: #4a6fa5; }
p.legend .key.band { background: rgba(232, 163, 61, 0.45); border: 1px solid #c0771a; }
p.legend .key.across { background: rgba(214, 96, 77, 0.45); border: 1px solid #a8321e; }
p.legend .key.window { border: 2px solid #222; height: 0.6em; }
svg .band.across rect { fill: #d6604d; stroke: #a8321e; }
svg.lanes { width: 100%; height: auto; display: block; margin: 0 0 1em; }
svg .lane line { stroke: #ddd; stroke-width: 0.8; }
svg .lane-name text { font: 15px sans-serif; fill: #333; text-anchor: end; }
svg.lanes .lengths text { font-size: 12px; }
p.lanes { margin: 0; color: #555; font-size: 0.9em; }
svg .band.ongoing rect { fill: #9b59b6; stroke: #6c3483; }
svg .day-name { font: 15px sans-serif; fill: #222; }
svg .day-summary { font: 13px monospace; fill: #333; }
svg .no-log { font: 13px sans-serif; fill: #833; }
table.silences { border-collapse: collapse; font-size: 0.9em; }
table.silences th, table.silences td { border-bottom: 1px solid #ddd; padding: 0.2em 0.8em 0.2em 0; text-align: left; vertical-align: top; }
table.silences td.time, table.silences td.length, table.silences td.number { font-family: monospace; white-space: nowrap; }
table.silences td.line { font-family: monospace; white-space: pre-wrap; word-break: break-all; }
tr.outside td { color: #888; }
</style>
)";

// Writes from the doctype to the notes under the figures and leaves <body> open;
// write_timeline_page closes it. The planned style and pattern go in only when the timeline has a
// planned day, the pattern ahead of the drawing that refers to it.
void write_heading(PageWriter& page, const PageHeading& heading, const DayTimeline& timeline,
                   const std::vector<Silence>& silences) {
  // Escaped once here, then used as it is in the title, the heading and the table.
  const std::string path = escape_log_text(heading.log_path);
  page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<title>Silences in " << path << "</title>\n"
       << kStyle << (timeline.planned() ? planned_style() : "") << "</head>\n<body>\n"
       << (timeline.planned() ? planned_pattern() : "") << "<h1>Silences in " << path << "</h1>\n"
       << "<table class=\"figures\">\n";
  // Puts `value` into the page unescaped, so text taken from the log or its name must go through
  // escape_log_text first. The ids give each figure a fixed handle, whatever its shown name.
  const auto figure = [&page](const char* id, const char* name, const std::string& value) {
    page << "<tr><th>" << name << "</th><td id=\"" << id << "\">" << value << "</td></tr>\n";
  };
  figure("log", "Log", path);
  figure("day", "Day", heading.day_code.empty() ? "-" : escape_log_text(heading.day_code));
  figure("date", "Date", heading.date.empty() ? "-" : heading.date);
  figure("threshold", "Threshold", format_threshold(heading.threshold_seconds));
  figure("lines-read", "Lines read", grouped(timeline.lines_read()));
  figure("lines-without-time", "Lines without a time", grouped(timeline.lines_without_time()));
  figure("silence-count", "Silences above the threshold", grouped(timeline.silence_count()));
  if (const PlannedDay* planned = timeline.planned()) {
    figure("planned-silence-count", "Planned silences, not reported",
           grouped(planned->planned_silence_count()));
  }
  if (silences.empty()) {
    figure("longest", "Longest", "-");
  } else {
    // Takes the first entry as the longest, so `silences` must come sorted with the longest in
    // front.
    const Silence& longest = silences.front();
    figure("longest", "Longest",
           format_gap(longest.length_ms) + ", " + format_stamp(longest.start_ms) + " to " +
               format_stamp(longest.end_ms));
  }
  figure("outside-day", "Stamps outside the day", grouped(timeline.lines_outside_day()));
  page << "</table>\n";
  if (heading.read_error) {
    page << "<p class=\"note\" id=\"read-error\">The log could not be read to its end: this "
         << "page shows the lines before the read error.</p>\n";
  }
  if (timeline.silences_left_out() > 0) {
    page << "<p class=\"note\" id=\"left-out\">The " << grouped(silences.size())
         << " longest silences are drawn and listed; " << grouped(timeline.silences_left_out())
         << " more were shorter and are not.</p>\n";
  }
  // Counts only among the silences kept for the list; those left out are in the note above and not
  // in this one.
  const auto outside = std::count_if(silences.begin(), silences.end(),
                                     [](const Silence& s) { return !s.is_within_day(); });
  if (outside > 0) {
    page << "<p class=\"note\" id=\"not-drawn\">" << grouped(static_cast<uint64_t>(outside))
         << " of the silences listed begin or end outside the day and are not drawn.</p>\n";
  }
}

// Lists the silences in the order given, so the number in the first column is the rank by length.
// Rows outside the day keep their rank and are only greyed, which is why the table can hold more
// silences than the drawing.
void write_table(PageWriter& page, const std::vector<Silence>& silences) {
  if (silences.empty()) {
    page << "<p id=\"no-silence\">No silence above the threshold.</p>\n";
    return;
  }
  page << "<table class=\"silences\">\n<thead><tr><th>#</th><th>Start</th><th>End</th>"
       << "<th>Length</th><th>Line no.</th><th>Line</th></tr></thead>\n<tbody>\n";
  uint64_t rank = 0;
  for (const Silence& silence : silences) {
    page << (silence.is_within_day() ? "<tr class=\"silence\">" : "<tr class=\"silence outside\">")
         << "<td class=\"number\">" << ++rank << "</td><td class=\"time\">"
         << format_stamp(silence.start_ms) << "</td><td class=\"time\">"
         << format_stamp(silence.end_ms) << "</td><td class=\"length\">"
         << format_gap(silence.length_ms) << "</td><td class=\"number\">" << silence.line_number
         << "</td><td class=\"line\">" << shown_line(silence) << "</td></tr>\n";
  }
  page << "</tbody>\n</table>\n";
}

}  // namespace

void append_coordinate(double number, std::string* out) {
  // As "%.1f" writes it, without the cost of snprintf for each of the
  // thousands of coordinates; they are far from the range of int64_t.
  const int64_t tenths = std::llround(number * 10);
  // Negated as unsigned, so that even the lowest int64_t has a magnitude. For -5.68, tenths is -57
  // and magnitude 57, which gives "-", "5", "." and "7".
  const uint64_t magnitude = tenths < 0 ? 0 - static_cast<uint64_t>(tenths) : tenths;
  // Three bytes beyond the digits: the sign, the point and the one decimal.
  char text[kMaxDecimalDigits + 3];
  char* end = text;
  // The sign is taken from the rounded tenths, not from `number`: -0.04 rounds to 0 and is written
  // "0.0".
  if (tenths < 0) *end++ = '-';
  end = write_decimal(magnitude / 10, 1, end);
  *end++ = '.';
  end = write_decimal(magnitude % 10, 1, end);
  out->append(text, static_cast<size_t>(end - text));
}

std::string shown_line(const Silence& silence) {
  std::string text = escape_log_text(silence.line);
  // Added after the escaping, which would otherwise turn the reference's own "&" into "&amp;" and
  // show it as letters.
  if (silence.line_cut) text += "&#x2026;";
  return text;
}

const char* page_style() {
  return kStyle;
}

// Builds one paragraph, the optional keys appended in a fixed order before it is closed. A bar of
// one minute is worded "a minute" in the first phrase, while the scale's phrase takes its wording
// from bar_stretch for every length.
std::string timeline_legend(bool across_midnight, uint32_t minutes_per_bar, bool with_strip,
                            bool with_planned) {
  std::string legend =
      "<p class=\"legend\" id=\"legend\"><span class=\"key minute\"></span>lines "
      "written in " +
      (minutes_per_bar == 1 ? "a minute" : bar_stretch(minutes_per_bar)) +
      " (the scale on the left: lines per " + bar_stretch(minutes_per_bar) +
      ")<span class=\"key band\"></span>a silence above the threshold, from the "
      "line before it to the line that ended it";
  if (across_midnight)
    legend += "<span class=\"key across\"></span>a silence across midnight, in both days' rows";
  if (with_strip)
    legend +=
        "<span class=\"key window\"></span>the hours drawn below, in the strip of the whole "
        "day";
  if (with_planned) legend += planned_legend_keys();
  return legend + "</p>\n";
}

std::string escape_log_text(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  // Room for the longest reference an unsigned can need: "&#x", eight hex digits, ";" and the
  // final NUL make 13.
  char reference[16];
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Stays as it is for bytes from 0xA0 up, where windows-1252 and Unicode agree: 0xE9 becomes
    // "&#xE9;".
    unsigned code = byte;
    switch (byte) {
      case '&':
        text += "&amp;";
        continue;
      case '<':
        text += "&lt;";
        continue;
      case '>':
        text += "&gt;";
        continue;
      case '"':
        text += "&quot;";
        continue;
      case '\'':
        text += "&#39;";
        continue;
      // Must be caught before the range checks below, which would turn the tab into a control
      // picture.
      case '\t':
        text += '\t';
        continue;
      default:
        break;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      text += c;
      continue;
    }
    if (byte < 0x20) {
      // An escape byte, 0x1B, becomes U+241B.
      code = 0x2400 + byte;  // the control pictures: U+2400 is NUL
    } else if (byte == 0x7F) {
      // DEL has its picture at U+2421, out of line with the others, so the sum above would miss
      // it.
      code = 0x2421;
    } else if (byte < 0xA0) {
      // Only 0x80 to 0x9F need the table: 0x80 is the euro sign, U+20AC, while 0x81 has no
      // character and ends as U+FFFD.
      code = windows_1252_character(byte);
      if (is_control_character(code)) code = 0xFFFD;  // unassigned: shown as unknown
    }
    std::snprintf(reference, sizeof reference, "&#x%X;", code);
    text += reference;
  }
  return text;
}

void write_timeline_page(const PageHeading& heading, const DayTimeline& timeline,
                         const std::function<void(std::string_view)>& write) {
  // Fetched once and handed to the heading, the drawing and the table, so that all three speak of
  // the same silences in the same order.
  const std::vector<Silence> silences = timeline.longest_silences();
  // Holds back up to a part of the text; the last of it reaches `write` when `page` is destroyed
  // on return.
  PageWriter page(write);
  write_heading(page, heading, timeline, silences);
  write_day_drawing(page, timeline, silences, heading.lanes);
  write_table(page, silences);
  page << "</body>\n</html>\n";
}

// Ranks the units by lines, gives the leading ones a lane each and points every other number at
// the lane after them.
UnitLanes unit_lanes_of(const PerUnitState& units, const std::vector<SilenceToEnd>& to_end) {
  // The units with the most lines, of equal counts the one that spoke first.
  std::vector<uint32_t> by_lines;
  for (uint32_t unit = 0; unit < units.units().size(); ++unit)
    by_lines.push_back(unit);
  // Units counted together under kOtherUnits compete as one candidate, and only if they have
  // lines.
  if (units.record(UnitTable::kOtherUnits).summary.lines() != 0)
    by_lines.push_back(UnitTable::kOtherUnits);
  // The sort must be stable: the candidates stand in order of their numbers, and that order
  // settles equal counts.
  std::stable_sort(by_lines.begin(), by_lines.end(), [&units](uint32_t a, uint32_t b) {
    return units.record(a).summary.lines() > units.record(b).summary.lines();
  });
  UnitLanes lanes;
  // With 25 candidates, the first 20 get lanes 0 to 19 and the other five share lane 20. With 20
  // or fewer each has its own, and `other_lane` only fills the numbers that are no candidate.
  const bool with_other = by_lines.size() > UnitLanes::kMaxUnitLanes;
  const size_t own_lanes = with_other ? UnitLanes::kMaxUnitLanes : by_lines.size();
  const uint32_t other_lane = static_cast<uint32_t>(own_lanes);
  lanes.lane_of_unit.assign(UnitTable::kNumbers, other_lane);
  for (size_t lane = 0; lane < own_lanes; ++lane) {
    lanes.lane_of_unit[by_lines[lane]] = static_cast<uint32_t>(lane);
    const std::string_view name = units.units().name(by_lines[lane]);
    lanes.names.emplace_back(shown_unit_name(name));
    // A name that fills the kept bytes may have been longer in the log. The name of kOtherUnits is
    // no word from the log, so its length says nothing.
    lanes.cut.push_back(by_lines[lane] != UnitTable::kOtherUnits &&
                        name.size() == UnitTable::kUnitWordBytes);
  }
  // Also keeps `names` from being empty when no unit was seen: lane_of takes names.size() - 1,
  // which would wrap round at zero.
  if (with_other || lanes.names.empty()) {
    lanes.names.emplace_back("other");
    lanes.cut.push_back(false);
  }
  // Turned into Silence so that they can be drawn like other bands. Only the span, the length and
  // the unit are set, as no line ended these silences.
  for (const SilenceToEnd& silence : to_end) {
    Silence band;
    band.start_ms = silence.start_ms;
    band.end_ms = silence.end_ms;
    band.length_ms = silence.length_ms();
    band.unit = silence.unit;
    lanes.to_end.push_back(band);
  }
  return lanes;
}

bool write_timeline_page_file(const std::string& path, const PageHeading& heading,
                              const DayTimeline& timeline) {
  WholeFileWriter file;
  if (!file.open(path)) return false;
  // The page's last part is flushed before this call returns, so commit, which comes after it, has
  // the whole page. Its result alone tells the caller whether the writing succeeded.
  write_timeline_page(heading, timeline, [&file](std::string_view text) { file.write(text); });
  return file.commit();
}
