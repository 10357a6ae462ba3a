// Copyright 2026 The gap_report authors.

#include "day_timeline.h"

#include <algorithm>

void DayTimeline::add_silence(int32_t start_ms, int32_t end_ms, std::string_view line,
                              bool more_follows) {
  ++silence_count_;
  const int32_t length_ms =
      static_cast<int32_t>(static_cast<uint32_t>(end_ms) - static_cast<uint32_t>(start_ms));
  if (silences_.size() == kMaxSilences) {
    // This one is later than every kept one: it takes the place of the one
    // that ranks last only when it is longer.
    if (length_ms <= silences_.front().length_ms) return;
    std::pop_heap(silences_.begin(), silences_.end(), ranks_before);
  } else {
    silences_.emplace_back();
  }
  Silence& silence = silences_.back();  // a new one, or the storage of the one dropped
  silence.start_ms = start_ms;
  silence.end_ms = end_ms;
  silence.length_ms = length_ms;
  silence.line_number = lines_read_;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  silence.line_cut = more_follows || line.size() > kShownLineBytes;
  silence.line.assign(line.substr(0, kShownLineBytes));
  std::push_heap(silences_.begin(), silences_.end(), ranks_before);
}

std::vector<Silence> DayTimeline::longest_silences() const {
  std::vector<Silence> sorted = silences_;
  std::sort(sorted.begin(), sorted.end(), ranks_before);
  return sorted;
}
