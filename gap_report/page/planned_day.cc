// Copyright 2026 The gap_report authors.

#include "page/planned_day.h"

#include <algorithm>

// Copies the stretches with their labels, so bands() does not depend on `planned` later.
PlannedDay::PlannedDay(const DayPlannedTime& planned) : availability_(&planned) {
  for (const PlannedStretch& stretch : planned.stretches_within(0, kMsPerDay)) {
    PlannedBand band;
    band.start_ms = static_cast<int32_t>(stretch.start_ms);
    band.end_ms = static_cast<int32_t>(stretch.end_ms);
    // A stretch without a period keeps an empty label.
    if (stretch.period != nullptr) band.label = stretch.period->label;
    bands_.push_back(std::move(band));
  }
}

void PlannedDay::add_planned_silence(const ReportedSilence& silence) {
  // Counted before the limit is applied, so that the dropped ones are included.
  ++planned_silence_count_;
  const PlannedSilence kept{silence.start_ms, silence.end_ms, silence.gap_ms, silence.planned_ms,
                            silence.line_number};
  if (planned_silences_.size() == kMaxPlannedSilences) {
    // Of equal lengths the earlier stays.
    if (!ranks_before(kept, planned_silences_.front())) return;
    // Moves the lowest ranked to the back, where the new one replaces it; push_heap() below then
    // restores the heap in both cases.
    std::pop_heap(planned_silences_.begin(), planned_silences_.end(), ranks_before);
    planned_silences_.back() = kept;
  } else {
    if (planned_silences_.empty()) planned_silences_.reserve(kMaxPlannedSilences);
    planned_silences_.push_back(kept);
  }
  std::push_heap(planned_silences_.begin(), planned_silences_.end(), ranks_before);
}

std::vector<PlannedSilence> PlannedDay::longest_planned_silences() const {
  // Sorts a copy, as sorting the member would break its heap.
  std::vector<PlannedSilence> sorted = planned_silences_;
  std::sort(sorted.begin(), sorted.end(), ranks_before);
  return sorted;
}

DayAvailability PlannedDay::availability(
    const std::array<uint64_t, kMsPerDay / kMsPerMinute>& minutes) const {
  // Adds the lines to a copy, so that a second call does not count them twice. Minute 765, for
  // example, goes in at 45,900,000 ms, 12:45.
  DayAvailability day = availability_;
  for (size_t minute = 0; minute < minutes.size(); ++minute) {
    if (minutes[minute] != 0)
      day.add_lines(static_cast<int32_t>(minute) * kMsPerMinute, minutes[minute]);
  }
  return day;
}
