// Copyright 2026 The gap_report authors.

#include "page/day_timeline.h"

#include <algorithm>

void DayTimeline::add_line_to_new_run(int32_t stamp_ms, bool held_time) {
  if (!held_time) {
    // Counted at once: the run goes on after it.
    ++lines_by_count_[kWithoutTime];
    ++lines_before_run_;
    return;
  }
  lines_by_count_[run_count_] += run_.lines;
  lines_before_run_ += run_.lines;
  const uint32_t ms = static_cast<uint32_t>(stamp_ms);
  run_count_ = ::is_within_day(stamp_ms) ? ms / kRunSpanMs : kOutsideDay;
  // The stretch of the stamp's minute, which a day's stamps fill whole. The
  // last stretch of the wrapped stamps is moved down so as not to wrap into
  // the day.
  run_.start_ms = std::min(ms / kRunSpanMs * kRunSpanMs, UINT32_MAX - kRunSpanMs + 1);
  run_.lines = 1;
}

std::array<uint64_t, kMinutesPerDay> DayTimeline::lines_per_minute() const {
  std::array<uint64_t, kMinutesPerDay> minutes;
  std::copy_n(lines_by_count_.begin(), kMinutesPerDay, minutes.begin());
  if (run_count_ < kMinutesPerDay) minutes[run_count_] += run_.lines;
  return minutes;
}

void DayTimeline::keep_silence(uint64_t line_number, int32_t start_ms, int32_t end_ms,
                               int32_t length_ms, std::string_view line, bool more_follows,
                               uint32_t unit) {
  if (silences_.size() == kMaxSilences) {
    // This one is later and longer than the one that ranks last: it takes
    // that one's place.
    std::pop_heap(silences_.begin(), silences_.end(), ranks_before);
  } else {
    silences_.emplace_back();
  }
  Silence& silence = silences_.back();  // a new one, or the storage of the one dropped
  silence.start_ms = start_ms;
  silence.end_ms = end_ms;
  silence.length_ms = length_ms;
  silence.line_number = line_number;
  silence.unit = unit;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  silence.line_cut = more_follows || line.size() > kShownLineBytes;
  silence.line.assign(line.substr(0, kShownLineBytes));
  std::push_heap(silences_.begin(), silences_.end(), ranks_before);
  if (silences_.size() == kMaxSilences) short_silences_.longest_ms = silences_.front().length_ms;
}

std::vector<Silence> DayTimeline::longest_silences() const {
  std::vector<Silence> sorted = silences_;
  std::sort(sorted.begin(), sorted.end(), ranks_before);
  return sorted;
}
