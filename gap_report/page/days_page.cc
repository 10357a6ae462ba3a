// Copyright 2026 The gap_report authors.

#include "page/days_page.h"

#include <algorithm>
#include <cstdio>

#include "outputs/number_text.h"
#include "outputs/summary_table.h"
#include "page/day_drawing.h"
#include "page/planned_drawing.h"
#include "page/timeline_page.h"
#include "scan/milliseconds.h"

namespace {

// A day's row, in its drawing's own units: one unit a minute.
constexpr double kPlotLeft = 64;
// Taking the width from the minutes of a day gives the one unit a minute: 06:00 lies at 64 + 360 =
// 424 and the day's end at 64 + 1,440 = 1,504.
constexpr double kPlotWidth = kMinutesPerDay;
// The 40 units at the right leave room for half of the "24:00" label, which is centred on the
// plot's right edge.
constexpr double kRowWidth = kPlotLeft + kPlotWidth + 40;
constexpr double kPlotTop = 4;
constexpr double kPlotHeight = 52;
constexpr double kAxisY = kPlotTop + kPlotHeight;
constexpr double kRowHeight = kAxisY + 4;
constexpr double kScaleHeight = 36;  ///< the hours' row above and below the days
constexpr int kMinutesPerHour = 60;
/// The minutes of a bar: a row is about 0.6 px a minute on a screen 1,400
/// px wide, where a bar of 10 minutes is 6 px wide.
constexpr uint32_t kBarMinutes = 10;

// The classes here must match those the functions below write. The `order` rules move the heading
// and the head table to the top of the body, although finish() writes that table last, when the
// counts of days are known.
constexpr char kDaysStyle[] = R"(<style>
table.days { border-collapse: collapse; width: 100%; }
table.days td, table.days th { padding: 0; vertical-align: middle; }
table.days th.day { text-align: left; font-weight: normal; white-space: nowrap; padding-right: 0.6em; }
table.days th.day span.code { color: #666; font-size: 0.85em; }
table.days td.plot { width: 70%; }
table.days td.plot svg { width: 100%; height: auto; display: block; }
table.days td.summary { font-family: monospace; font-size: 0.8em; padding-left: 0.8em; white-space: nowrap; }
table.days tr.day td.plot { border-top: 1px solid #eee; }
svg.row .minute { fill: #4a6fa5; }
svg.row .band rect { fill: #e8a33d; fill-opacity: 0.45; stroke: #c0771a; stroke-width: 0.6; }
svg.row .band.across rect { fill: #d6604d; stroke: #a8321e; }
svg.row .hour { stroke: #ddd; stroke-width: 1; }
svg.row .scale line { stroke: #555; stroke-width: 1.5; }
svg.row .scale text { font: 22px sans-serif; fill: #444; text-anchor: end; }
svg.row .no-log { font: 24px sans-serif; fill: #833; }
svg.hours text { font: 26px sans-serif; fill: #444; text-anchor: middle; }
svg.hours line { stroke: #888; stroke-width: 1; }
body.days { display: flex; flex-direction: column; align-items: flex-start; }
body.days > h1 { order: -2; }
body.days > table.head { order: -1; }
body.days > table.silences, body.days > p.note { margin-top: 1em; }
</style>
)";

// Converts to double before dividing, so that parts of a minute count: 90,000 ms is 1.5 minutes
// and lies at 65.5. Nothing is cut to the plot here; band() does that first.
double plot_x(int64_t stamp_ms) {
  return kPlotLeft + static_cast<double>(stamp_ms) / kMsPerMinute;
}

std::string coordinate(double number) {
  std::string text;
  append_coordinate(number, &text);
  return text;
}

/// The row of the hours, every hour a tick and every second one its label.
std::string hours_row() {
  std::string svg = "<svg class=\"hours\" viewBox=\"0 0 " + coordinate(kRowWidth) + " " +
                    coordinate(kScaleHeight) + "\" role=\"img\">";
  // 24 is included, so there are 25 ticks and the day's end has its own.
  for (int hour = 0; hour <= 24; ++hour) {
    const std::string x = coordinate(kPlotLeft + kMinutesPerHour * hour);
    svg += "<line x1=\"" + x + "\" y1=\"" + coordinate(kScaleHeight - 8) + "\" x2=\"" + x +
           "\" y2=\"" + coordinate(kScaleHeight) + "\"></line>";
    if (hour % 2 != 0) continue;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:00", hour);
    svg += "<text class=\"hour-label\" x=\"" + x + "\" y=\"" + coordinate(kScaleHeight - 12) +
           "\">" + clock + "</text>";
  }
  return svg + "</svg>";
}

/// A band from `start_ms` to `end_ms` of the row, its title `title`.
std::string band(int64_t start_ms, int64_t end_ms, bool across, const std::string& title) {
  // Stamps outside the day are cut to its edges, so that a silence begun before midnight starts at
  // the plot's left. `title` goes into the markup as it is, so it must arrive escaped.
  const double left = plot_x(std::max<int64_t>(start_ms, 0));
  const double right = plot_x(std::min<int64_t>(end_ms, kMsPerDay));
  return std::string(across ? "<g class=\"band across\">" : "<g class=\"band\">") + "<title>" +
         title + "</title><rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(kPlotTop) +
         "\" width=\"" + coordinate(std::max(1.0, right - left)) + "\" height=\"" +
         coordinate(kPlotHeight) + "\"></rect></g>";
}

// The gap and the stamps are given apart from `s`, because for a silence across midnight they come
// from the day before and differ from what `s` holds.
std::string silence_title(int64_t gap_ms, int32_t start_ms, int32_t end_ms, const Silence& s) {
  return format_gap(gap_ms) + " of silence, " + format_stamp(start_ms) + " to " +
         format_stamp(end_ms) + ", ended by line " + grouped(s.line_number) + ": " + shown_line(s);
}

std::string day_heading(const DayLog& log) {
  const std::string code = escape_log_text(log.label());
  if (!log.date) return "<th class=\"day\">" + code + "</th>";
  return "<th class=\"day\"><span class=\"date\">" + iso_date(*log.date) +
         "</span><br><span class=\"code\">" + code + "</span></th>";
}

std::string summary_cell(const DaySummary& summary) {
  std::string text = "<td class=\"summary\">" + grouped(summary.lines()) + " lines<br>" +
                     grouped(summary.silences()) +
                     (summary.silences() == 1 ? " silence, " : " silences, ") +
                     silent_percent(summary) + " silent";
  // Without a silence there is no longest one to show, so the line is left out.
  if (summary.silences() != 0) text += "<br>longest " + format_gap(summary.longest_ms());
  return text + "</td>";
}

}  // namespace

// The members are initialised in the order of their declaration: `file_` is opened before
// `failed_` takes the result, and `page_` is built on `to_file_`. That function holds `this`, so
// the object must stay where it is. After the first failure `||` skips further writes, and
// finish() reports it.
DaysPage::DaysPage(const std::string& path, float threshold_seconds, size_t days, bool planned)
    : failed_(!file_.open(path)),
      to_file_([this](std::string_view part) { failed_ = failed_ || !file_.write(part); }) {
  char threshold[48];
  std::snprintf(threshold, sizeof threshold, "%g s", static_cast<double>(threshold_seconds));
  threshold_ = threshold;
  // list() makes room before it adds to a full heap, so this capacity is enough for the whole run.
  listed_.reserve(kMaxListed);
  // Leaves the body and the table of days open; finish() closes both. The hatch pattern must go in
  // with the planned style, whose fills refer to it by its id.
  write(std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n") +
        "<title>Silences in " + std::to_string(days) + " days</title>\n" + page_style() +
        kDaysStyle + (planned ? planned_style() : "") + "</head>\n<body class=\"days\">\n" +
        (planned ? planned_pattern() : "") + "<h1>Silences in " + std::to_string(days) +
        " days</h1>\n" + timeline_legend(true, kBarMinutes, false, planned) +
        "<table class=\"days\">\n<tr class=\"hours\"><th></th><td class=\"plot\">" + hours_row() +
        "</td><td></td></tr>\n");
}

void DaysPage::write(const std::string& text) {
  page_ << text;
}

// Supplies the closing tags that start_row() left off. Until this runs, more bands can still be
// appended to the row's drawing, which is how the next day adds its part. An empty `pending_svg_`
// means that no row is waiting, as before the first day.
void DaysPage::end_pending_row() {
  if (pending_svg_.empty()) return;
  write(pending_svg_ + "</svg>" + pending_strip_ + "</td>" + pending_rest_ + "</tr>\n");
  pending_svg_.clear();
  pending_strip_.clear();
  pending_rest_.clear();
}

// The waiting row has to be written first, since the assignment below replaces its drawing. The
// new row's cell and <svg> stay open for its caller, and for the day after.
void DaysPage::start_row(const DayLog& log) {
  end_pending_row();
  pending_svg_ = "<tr class=\"day\">" + day_heading(log) +
                 "<td class=\"plot\"><svg class=\"row\" viewBox=\"0 0 " + coordinate(kRowWidth) +
                 " " + coordinate(kRowHeight) + "\" role=\"img\">";
  // SVG paints in document order, so the hour lines, coming first, lie under the bars and bands
  // added later.
  for (int hour = 0; hour <= 24; ++hour) {
    const std::string x = coordinate(kPlotLeft + kMinutesPerHour * hour);
    pending_svg_ += "<line class=\"hour\" x1=\"" + x + "\" y1=\"" + coordinate(kPlotTop) +
                    "\" x2=\"" + x + "\" y2=\"" + coordinate(kAxisY) + "\"></line>";
  }
}

// Days must be added in date order: what comes before start_row() draws into the row of the day
// before, and what comes after it into this day's. The order of the later parts is their order of
// painting: planned time, bars, planned silences, then reported silences on top.
void DaysPage::add_day(const DayLog& log, const DayTimeline& timeline, const DaySummary& summary,
                       const SilenceAcrossMidnight* across) {
  // The day before gets its part of the silence across midnight first.
  if (across != nullptr && !pending_svg_.empty() && is_within_day(across->start_ms)) {
    const std::string title = format_gap(across->gap_ms) + " of silence across midnight, from " +
                              format_stamp(across->start_ms) + " the day before";
    // Runs to the right edge of the earlier row; add_silences() draws the other part, from 0, in
    // this day's row. A silence from 23:50 to 00:20 gets 10 units here and 20 there.
    pending_svg_ += band(across->start_ms, kMsPerDay, true, title);
  }
  const TimeScale day{0, kMinutesPerDay, kPlotLeft, kPlotWidth};
  const PlannedDay* planned = timeline.planned();
  // A planned silence that began the day before has a negative start in this day's stamps. Moved a
  // day later, one from -30 minutes to 02:00 becomes 23:30 to 26:00, and is cut at 24:00. Those
  // wholly within this day fall beyond the scale and draw nothing.
  if (planned != nullptr && !pending_svg_.empty())
    pending_svg_ += planned_silence_bands(*planned, day, kPlotTop, kPlotHeight, kMsPerDay);
  start_row(log);
  if (planned != nullptr) {
    pending_svg_ += planned_bands(*planned, day, kPlotTop, kPlotHeight, 20);
    // The strip is an <svg> of its own below the row's. The same width and scale keep its hours
    // under those of the row.
    pending_strip_ = availability_strip(timeline, day, kRowWidth, 20, false);
  }
  const std::vector<uint64_t> bars = bar_lines(timeline.lines_per_minute(), day, kBarMinutes);
  // Needs at least one bar, as max_element() of an empty range gives its end. With no lines at all
  // this is 0, but then the loop below skips every bar before it divides.
  const uint64_t busiest = *std::max_element(bars.begin(), bars.end());
  // Each row is scaled to its own busiest bar, whose count stands at the top, so bars of equal
  // height in two rows can mean different numbers of lines.
  pending_svg_ += "<g class=\"scale\"><title>lines per " + bar_stretch(kBarMinutes) +
                  "</title><line x1=\"" + coordinate(kPlotLeft) + "\" y1=\"" +
                  coordinate(kPlotTop) + "\" x2=\"" + coordinate(kPlotLeft) + "\" y2=\"" +
                  coordinate(kAxisY) + "\"></line><text x=\"" + coordinate(kPlotLeft - 6) +
                  "\" y=\"" + coordinate(kPlotTop + 16) + "\">" + grouped(busiest) +
                  "</text><text x=\"" + coordinate(kPlotLeft - 6) + "\" y=\"" + coordinate(kAxisY) +
                  "\">0</text></g>";
  for (size_t bar = 0; bar < bars.size(); ++bar) {
    if (bars[bar] == 0) continue;
    // With 2,000 lines in the busiest bar, one of 500 is 52 * 500 / 2,000 = 13 units high. A
    // single line would be 0.026, and is raised to 1 to stay visible.
    const double height = std::max(1.0, kPlotHeight * static_cast<double>(bars[bar]) / busiest);
    // One unit narrower than its ten minutes, which leaves a gap between neighbours. SVG's y grows
    // downwards, so the top is the axis less the height.
    pending_svg_ += "<rect class=\"minute\" x=\"" + coordinate(kPlotLeft + bar * kBarMinutes) +
                    "\" y=\"" + coordinate(kAxisY - height) + "\" width=\"" +
                    coordinate(kBarMinutes - 1) + "\" height=\"" + coordinate(height) +
                    "\"></rect>";
  }
  if (planned != nullptr)
    pending_svg_ += planned_silence_bands(*planned, day, kPlotTop, kPlotHeight);
  add_silences(log, timeline, across);
  // end_pending_row() puts this after the drawing's cell, so it can be set while the drawing is
  // still open.
  pending_rest_ = summary_cell(summary);
  ++days_read_;
  note_stamps(log, summary.has_stamps());
}

// Draws the day's silences into the pending row and offers each to the list of all the days.
// start_row() must have run for this day, or the bands would land in the row before.
void DaysPage::add_silences(const DayLog& log, const DayTimeline& timeline,
                            const SilenceAcrossMidnight* across) {
  for (const Silence& silence : timeline.longest_silences()) {
    // The silence measured from the day before.
    if (across != nullptr && silence.line_number == across->line_number) {
      // The copy takes its start from the day before, so that the table shows the same start as
      // the band's title, while the band itself begins at 0.
      Silence whole = silence;
      whole.start_ms = across->start_ms;
      pending_svg_ +=
          band(0, silence.end_ms, true,
               silence_title(across->gap_ms, across->start_ms, silence.end_ms, silence) +
                   " (from the day before)");
      list(log.label(), whole, across->gap_ms);
      continue;
    }
    // One that does not lie within the day gets no band, but is still listed below.
    if (silence.is_within_day()) {
      pending_svg_ +=
          band(silence.start_ms, silence.end_ms, false,
               silence_title(silence.length_ms, silence.start_ms, silence.end_ms, silence));
    }
    list(log.label(), silence, silence.length_ms);
  }
  // `kMaxListed` is the timeline's own limit, so the silences a day did not keep are only counted,
  // beside those list() drops.
  left_out_ += timeline.silences_left_out();
}

// The row has neither bars nor planned marks, only a text. After a read error the silences found
// so far are still drawn and listed; `timeline` may be null, and then there are none.
void DaysPage::add_unread_day(const DayLog& log, const DayTimeline* timeline, bool read_error) {
  start_row(log);
  pending_svg_ += "<text class=\"no-log\" x=\"" + coordinate(kPlotLeft + 8) + "\" y=\"" +
                  coordinate(kPlotTop + kPlotHeight / 2 + 8) + "\">" +
                  (read_error ? "the log could not be read to its end"
                              : "no log: nothing is known of this day") +
                  "</text>";
  if (timeline != nullptr) {
    add_silences(log, *timeline, nullptr);
    // True when at least one line had a time: 100 lines read with 100 lacking a time give false.
    note_stamps(log, timeline->lines_read() > timeline->lines_without_time());
  }
  pending_rest_ = "<td class=\"summary\">-</td>";
  ++(read_error ? days_in_part_ : days_missing_);
}

// Keeps the longest `kMaxListed` silences in a heap ordered by ranks_before(), so the front is the
// one to beat and a day's silences need no sorting against all the others.
void DaysPage::list(const std::string& day, const Silence& silence, int64_t gap_ms) {
  if (listed_.size() == kMaxListed) {
    // An equal length loses too, because the new one comes later and would rank after the front.
    if (gap_ms <= listed_.front().gap_ms) {
      ++left_out_;
      return;
    }
    // pop_heap() moves the front to the back, where pop_back() can remove it.
    std::pop_heap(listed_.begin(), listed_.end(), ranks_before);
    listed_.pop_back();
    ++left_out_;
  }
  // `seen_` only grows, so among equal lengths the one listed earlier has the lower `order`.
  listed_.push_back({day, silence, gap_ms, ++seen_});
  std::push_heap(listed_.begin(), listed_.end(), ranks_before);
}

void DaysPage::write_listed() {
  // Leaves the longest first. The vector is no heap afterwards, so list() must not be called
  // again.
  std::sort_heap(listed_.begin(), listed_.end(), ranks_before);
  if (left_out_ > 0) {
    write("<p class=\"note\" id=\"left-out\">The " + grouped(listed_.size()) +
          " longest silences are listed; " + grouped(left_out_) + " more were shorter.</p>\n");
  }
  if (listed_.empty()) {
    write("<p id=\"no-silence\">No silence above the threshold.</p>\n");
    return;
  }
  write(
      "<table class=\"silences\">\n<thead><tr><th>#</th><th>Day</th><th>Start</th><th>End</th>"
      "<th>Length</th><th>Line no.</th><th>Line</th></tr></thead>\n<tbody>\n");
  // The rank is the place in the sorted order, from 1.
  uint64_t rank = 0;
  for (const Listed& entry : listed_) {
    const Silence& s = entry.silence;
    write("<tr class=\"silence\"><td class=\"number\">" + std::to_string(++rank) +
          "</td><td class=\"day\">" + escape_log_text(entry.day) + "</td><td class=\"time\">" +
          format_stamp(s.start_ms) + "</td><td class=\"time\">" + format_stamp(s.end_ms) +
          "</td><td class=\"length\">" + format_gap(entry.gap_ms) + "</td><td class=\"number\">" +
          std::to_string(s.line_number) + "</td><td class=\"line\">" + shown_line(s) +
          "</td></tr>\n");
  }
  write("</tbody>\n</table>\n");
}

// Relies on the days coming in date order: the first label is set once, the last is replaced by
// each later day with a stamp.
void DaysPage::note_stamps(const DayLog& log, bool has_stamps) {
  if (!has_stamps) return;
  if (first_stamp_day_.empty()) first_stamp_day_ = log.label();
  last_stamp_day_ = log.label();
}

// The total is the sum of the three counts, and zero counts are left out: 5, 1 and 1 give "7: 5
// read, 1 read in part, 1 missing".
std::string DaysPage::days_read() const {
  std::string text =
      grouped(days_read_ + days_in_part_ + days_missing_) + ": " + grouped(days_read_) + " read";
  if (days_in_part_ != 0) text += ", " + grouped(days_in_part_) + " read in part";
  if (days_missing_ != 0) text += ", " + grouped(days_missing_) + " missing";
  return text;
}

bool DaysPage::finish(const DaySummary& total) {
  // No later day can add to the last row, so it is written now, before the table is closed.
  end_pending_row();
  const auto stamp = [&total](int32_t stamp_ms, const std::string& day) {
    // Without a stamp in any day the totals' times and the labels mean nothing, so a dash stands
    // for both.
    return total.has_stamps() ? format_stamp(stamp_ms) + " on " + escape_log_text(day)
                              : std::string("-");
  };
  write("<tr class=\"hours\"><th></th><td class=\"plot\">" + hours_row() +
        "</td><td></td></tr>\n</table>\n<table class=\"figures\">\n<tr><th>All days</th><td "
        "id=\"total\">" +
        grouped(total.lines()) + " lines, " + grouped(total.silences()) + " silences, " +
        silent_percent(total) + " silent" +
        (total.silences() != 0 ? ", longest " + format_gap(total.longest_ms()) : "") +
        "</td></tr>\n<tr><th>First stamp</th><td id=\"first\">" +
        stamp(total.first_ms(), first_stamp_day_) +
        "</td></tr>\n<tr><th>Last stamp</th><td id=\"last\">" +
        stamp(total.last_ms(), last_stamp_day_) + "</td></tr>\n</table>\n");
  write_listed();
  // Shown at the top, after the heading, once the days are known.
  write("<table class=\"figures head\">\n<tr><th>Days</th><td id=\"days\">" + days_read() +
        "</td></tr>\n<tr><th>Threshold</th><td id=\"threshold\">" + threshold_ +
        "</td></tr>\n</table>\n</body>\n</html>\n");
  // Must come before `failed_` is read: the flush can hand the last parts to `to_file_`, and a
  // failure there has to stop the commit.
  page_.flush();
  // Put in place only when whole: a page that failed leaves FILE as it was.
  return !failed_ && file_.commit();
}
