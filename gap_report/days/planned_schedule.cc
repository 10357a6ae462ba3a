// Copyright 2026 The gap_report authors.

#include "days/planned_schedule.h"

#include <algorithm>
#include <string>
#include <utility>

#include "days/planned_line.h"
#include "scan/milliseconds.h"

namespace {

// A day in 64 bits, for times of many days.
constexpr int64_t kDayMs = kMsPerDay;

// The days since 2000-01-01 of the moment `ms`, rounded down.
int64_t day_of(int64_t ms) {
  // Plain division rounds towards zero and would put -1 in day 0. This gives -((1 + 86399999) /
  // 86400000) = -1, the day before. Negative times do occur, as DayPlannedTime looks a day back
  // from its midnight.
  return ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs);
}

// Bit 0 Monday to bit 6 Sunday of the day `day`; 2000-01-01 was a Saturday.
uint8_t weekday_bit(int64_t day) {
  // Day 0 gives 5, Saturday. The second modulo brings days before 2000 into 0 to 6: for day -6, -1
  // becomes 6, Sunday.
  const int64_t from_monday = ((day + 5) % 7 + 7) % 7;
  return static_cast<uint8_t>(1u << from_monday);
}

// With `daily_only` the day number stands for no real date, so weekday and date periods are never
// on.
bool is_on(const PlannedPeriod& period, int64_t day, bool daily_only) {
  switch (period.days) {
    case PlannedPeriod::Days::kDaily:
      return true;
    case PlannedPeriod::Days::kWeekdays:
      return !daily_only && (period.weekdays & weekday_bit(day)) != 0;
    case PlannedPeriod::Days::kDate:
      return !daily_only && day == period.date;
  }
  return false;
}

// Calls `visit(start, end, period)` for each time `period` is in force that
// overlaps [from, to), cut to it. A daily or weekday period lasts at most a
// day, so only its times from the day before `from` on can reach into it.
template <typename Visit>
void for_each_time(const PlannedPeriod& period, bool daily_only, int64_t from, int64_t to,
                   Visit visit) {
  // A date's period may last many days, so its one span is compared with the window directly
  // instead of being looked for day by day.
  if (period.days == PlannedPeriod::Days::kDate) {
    if (daily_only) return;
    const int64_t start = period.date * kDayMs + period.start_ms;
    const int64_t end = start + period.length_ms;
    if (start < to && end > from) visit(std::max(start, from), std::min(end, to), &period);
    return;
  }
  // A daily 22:00-06:00 covers 03:00 only through the time that began the evening before, hence
  // the day less one. One begun two days before has ended by the midnight `from` follows.
  for (int64_t day = day_of(from) - 1; day * kDayMs < to; ++day) {
    if (!is_on(period, day, daily_only)) continue;
    const int64_t start = day * kDayMs + period.start_ms;
    const int64_t end = start + period.length_ms;
    // Ends are exclusive: a period that ends exactly at `from` or starts exactly at `to` yields no
    // piece.
    if (start < to && end > from) visit(std::max(start, from), std::min(end, to), &period);
  }
}

// Calls `visit(stretch)` for the merged planned stretches of [from, to) a
// day at a time, in order: the day's stretches are merged, and the last of
// one day may go on as the first of the next. `pieces` is room to work in.
// Windows longer than kMaxPlannedWindowDays are measured over that many.
template <typename Visit>
void for_each_day_stretch(const std::vector<PlannedPeriod>& periods, bool daily_only, int64_t from,
                          int64_t to, std::vector<PlannedStretch>* pieces, Visit visit) {
  // Bounds the number of days walked, however far apart the two times are.
  to = std::min(to, from + kMaxPlannedWindowDays * kDayMs);
  for (int64_t day = day_of(from); from < to; ++day) {
    const int64_t day_end = std::min(to, (day + 1) * kDayMs);
    pieces->clear();
    // Must stay a reference: the address of the element goes into the pieces, and from there into
    // the stretches handed out.
    for (const PlannedPeriod& period : periods) {
      for_each_time(period, daily_only, from, day_end,
                    [pieces](int64_t start, int64_t end, const PlannedPeriod* in_force) {
                      pieces->push_back({start, end, in_force});
                    });
    }
    // Of the pieces starting together, the first in the file comes first.
    std::sort(pieces->begin(), pieces->end(), [](const PlannedStretch& a, const PlannedStretch& b) {
      // The pointers are into one vector, so comparing them compares positions in the file.
      return a.start_ms != b.start_ms ? a.start_ms < b.start_ms : a.period < b.period;
    });
    // A null period marks that no stretch is open yet.
    PlannedStretch merged;
    for (const PlannedStretch& piece : *pieces) {
      // Touching pieces join too: 12:00-12:45 and 12:45-13:00 become one stretch, which keeps the
      // period of the first.
      if (merged.period && piece.start_ms <= merged.end_ms) {
        merged.end_ms = std::max(merged.end_ms, piece.end_ms);
        continue;
      }
      if (merged.period) visit(merged);
      merged = piece;
    }
    // The loop visits a stretch only when a later one begins, so the day's last is still open
    // here.
    if (merged.period) visit(merged);
    from = day_end;
  }
}

std::vector<PlannedStretch> stretches_of(const std::vector<PlannedPeriod>& periods, bool daily_only,
                                         int64_t from, int64_t to) {
  std::vector<PlannedStretch> stretches;
  std::vector<PlannedStretch> pieces;
  for_each_day_stretch(periods, daily_only, from, to, &pieces,
                       [&stretches](const PlannedStretch& stretch) {
                         // Rejoins what the walk by days cut at midnight: 22:00-06:00 arrives as
                         // 22:00-24:00 and 00:00-06:00. The joined stretch keeps the period of its
                         // first part.
                         if (!stretches.empty() && stretches.back().end_ms == stretch.start_ms)
                           stretches.back().end_ms = stretch.end_ms;
                         else
                           stretches.push_back(stretch);
                       });
  return stretches;
}

// The stretches visited never overlap, so their lengths can be added as they come; the cuts at
// midnight do not change the sum.
int64_t planned_ms_of(const std::vector<PlannedPeriod>& periods, bool daily_only, int64_t from,
                      int64_t to) {
  int64_t planned = 0;
  std::vector<PlannedStretch> pieces;
  for_each_day_stretch(
      periods, daily_only, from, to, &pieces,
      [&planned](const PlannedStretch& stretch) { planned += stretch.end_ms - stretch.start_ms; });
  return planned;
}

const PlannedPeriod* period_of(const std::vector<PlannedPeriod>& periods, bool daily_only,
                               int64_t at) {
  for (const PlannedPeriod& period : periods) {
    bool in_force = false;
    // A window of one millisecond counts a period's start as in force and its end as not.
    for_each_time(period, daily_only, at, at + 1,
                  [&in_force](int64_t, int64_t, const PlannedPeriod*) { in_force = true; });
    if (in_force) return &period;
  }
  return nullptr;
}

}  // namespace

std::optional<PlannedSchedule> PlannedSchedule::parse(std::string_view text,
                                                      std::string_view file_name,
                                                      std::string* error) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first line's first word.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  PlannedSchedule schedule;
  // Skipped lines are counted as well, so the number in a message is the line's place in the file.
  for (int line_number = 1; !text.empty(); ++line_number) {
    const size_t line_feed = text.find('\n');
    std::string_view line = text.substr(0, line_feed);
    // The last line needs no line feed: without one the rest of the text is taken.
    text.remove_prefix(line_feed == std::string_view::npos ? text.size() : line_feed + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string problem;
    PlannedPeriod period;
    // Measured before the comment is cut, so a long comment counts towards the limit.
    if (line.size() > kMaxPlannedLineBytes) {
      problem = "expected a line of at most " + std::to_string(kMaxPlannedLineBytes) + " bytes";
    } else {
      line = planned_line_text(line);
      if (line.empty()) continue;
      // Reached only by lines that hold a period: comments and blank lines do not use up the
      // limit.
      if (schedule.periods_.size() == kMaxPlannedPeriods)
        problem = "expected at most " + std::to_string(kMaxPlannedPeriods) + " periods";
      else
        problem = read_planned_period(line, &period);
    }
    if (!problem.empty()) {
      *error = std::string(file_name) + ":" + std::to_string(line_number) + ": " + problem;
      return std::nullopt;
    }
    // read_planned_period() leaves this field to its caller.
    period.line_number = line_number;
    schedule.periods_.push_back(std::move(period));
  }
  return schedule;
}

std::vector<PlannedStretch> PlannedSchedule::stretches_within(int64_t from_ms,
                                                              int64_t to_ms) const {
  return stretches_of(periods_, false, from_ms, to_ms);
}

int64_t PlannedSchedule::planned_ms_within(int64_t from_ms, int64_t to_ms) const {
  return planned_ms_of(periods_, false, from_ms, to_ms);
}

const PlannedPeriod* PlannedSchedule::period_at(int64_t at_ms) const {
  return period_of(periods_, false, at_ms);
}

DayPlannedTime::DayPlannedTime(const PlannedSchedule& schedule, std::optional<CalendarDay> day)
    : periods_(&schedule.periods()),
      day_start_ms_(day ? schedule_time_of(*day, 0) : 0),
      daily_only_(!day) {
  // Three days are kept, from 24 hours before the day's midnight to 48 hours after it. Without a
  // day, day 0 takes its place, which makes no difference to daily periods.
  stretches_ =
      stretches_of(*periods_, daily_only_, day_start_ms_ - kDayMs, day_start_ms_ + 2 * kDayMs);
  int64_t planned = 0;
  for (PlannedStretch& stretch : stretches_) {
    stretch.start_ms -= day_start_ms_;
    stretch.end_ms -= day_start_ms_;
    // With daily 12:00-12:45 alone there are three stretches, and the sums are 0, 2700000 and
    // 5400000.
    planned_before_.push_back(planned);
    planned += stretch.end_ms - stretch.start_ms;
  }
  // Makes the shortcut in planned_ms_within() valid for the very first question.
  remember_nearest(0);
}

int64_t DayPlannedTime::planned_ms_within(int64_t from_ms, int64_t to_ms) const {
  // Stamps mostly grow: the last question's stretch, or the gap before it,
  // answers most of them.
  const Nearest& near = nearest_;
  // With 12:00-12:45 remembered, 12:30 to 13:00 gives 12:45 - 12:30 = 900000. A window wholly
  // before the stretch gives a negative difference, which becomes 0.
  if (from_ms >= near.from_low_ms && from_ms < near.end_ms && to_ms <= near.to_high_ms)
    return std::max<int64_t>(0, std::min(to_ms, near.end_ms) - std::max(from_ms, near.start_ms));
  return planned_ms_further(from_ms, to_ms);
}

int64_t DayPlannedTime::planned_ms_further(int64_t from_ms, int64_t to_ms) const {
  if (to_ms <= from_ms || periods_->empty()) return 0;
  // The kept stretches do not reach this far, so the periods are walked again; nearest_ stays as
  // it is.
  if (from_ms < -kDayMs || to_ms > 2 * kDayMs)
    return planned_ms_of(*periods_, daily_only_, day_start_ms_ + from_ms, day_start_ms_ + to_ms);
  // The first stretch that ends after from_ms, and the last that starts
  // before to_ms.
  const auto first = std::upper_bound(
      stretches_.begin(), stretches_.end(), from_ms,
      [](int64_t at, const PlannedStretch& stretch) { return at < stretch.end_ms; });
  // Both searches rely on the stretches being in order and apart, which sorts their ends as well
  // as their starts.
  const auto after_last = std::lower_bound(
      first, stretches_.end(), to_ms,
      [](const PlannedStretch& stretch, int64_t at) { return stretch.start_ms < at; });
  const size_t first_index = static_cast<size_t>(first - stretches_.begin());
  // Done even where the answer is 0, so that later stamps in the same gap are answered by the
  // shortcut. The index may equal the number of stretches.
  remember_nearest(first_index);
  // The window lies in a gap or after the last stretch. Leaving here also keeps first_index within
  // the vector below.
  if (after_last == first) return 0;
  const size_t last_index = static_cast<size_t>(after_last - stretches_.begin()) - 1;
  // The planned time before to_ms less that before from_ms.
  const PlannedStretch& at_from = stretches_[first_index];
  const PlannedStretch& at_to = stretches_[last_index];
  // For daily 12:00-12:45 and a window from 12:30 to 12:15 the next day, this is 2700000 + 1800000
  // = 4500000 and before_to is 5400000 + 900000 = 6300000: 1800000 planned, 15 minutes of each
  // lunch.
  const int64_t before_from =
      planned_before_[first_index] + std::max<int64_t>(0, from_ms - at_from.start_ms);
  const int64_t before_to =
      planned_before_[last_index] + std::min(to_ms, at_to.end_ms) - at_to.start_ms;
  return before_to - before_from;
}

// Writes the mutable nearest_ from const queries, so one object must not be asked by two threads
// at once.
void DayPlannedTime::remember_nearest(size_t index) const {
  const size_t count = stretches_.size();
  const int64_t window_end = 2 * kDayMs;
  // The range of starts begins where the stretch before ends, so the gap ahead of stretch `index`
  // belongs to it.
  nearest_.from_low_ms = index == 0 ? -kDayMs : stretches_[index - 1].end_ms;
  nearest_.start_ms = index == count ? window_end : stretches_[index].start_ms;
  nearest_.end_ms = index == count ? window_end : stretches_[index].end_ms;
  // A window may reach up to the next stretch's start without touching it; past that, more than
  // one stretch could count.
  nearest_.to_high_ms = index + 1 >= count ? window_end : stretches_[index + 1].start_ms;
}

// Asks the periods afresh, as the window may lie outside the three days kept, then turns the times
// back into the day's stamps.
std::vector<PlannedStretch> DayPlannedTime::stretches_within(int64_t from_ms, int64_t to_ms) const {
  std::vector<PlannedStretch> stretches =
      stretches_of(*periods_, daily_only_, day_start_ms_ + from_ms, day_start_ms_ + to_ms);
  for (PlannedStretch& stretch : stretches) {
    stretch.start_ms -= day_start_ms_;
    stretch.end_ms -= day_start_ms_;
  }
  return stretches;
}

const PlannedPeriod* DayPlannedTime::period_at(int64_t stamp_ms) const {
  return period_of(*periods_, daily_only_, day_start_ms_ + stamp_ms);
}
