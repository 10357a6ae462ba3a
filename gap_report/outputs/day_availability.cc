// Copyright 2026 The gap_report authors.

#include "outputs/day_availability.h"

#include <algorithm>

namespace {

/// `total` over `count`, to the nearest millisecond.
int64_t rounded_mean(int64_t total, uint64_t count) {
  const int64_t divisor = static_cast<int64_t>(count);
  return (total + divisor / 2) / divisor;
}

/// The hour of the day `stamp_ms` lies in; a stamp outside the day counts
/// in its first or last hour.
int hour_of(int64_t stamp_ms) {
  return static_cast<int>(std::clamp<int64_t>(stamp_ms / kMsPerHour, 0, 23));
}

}  // namespace

std::optional<double> AvailabilityShare::availability() const {
  const int64_t unplanned = unplanned_ms();
  if (unplanned <= 0) return std::nullopt;
  return static_cast<double>(unplanned - unplanned_silent_ms) / static_cast<double>(unplanned);
}

std::optional<int64_t> AvailabilityShare::mtbs_ms() const {
  if (silences == 0) return std::nullopt;
  return rounded_mean(unplanned_ms() - unplanned_silent_ms, silences);
}

std::optional<int64_t> AvailabilityShare::mean_silence_ms() const {
  if (silences == 0) return std::nullopt;
  return rounded_mean(unplanned_silent_ms, silences);
}

AvailabilityShare& AvailabilityShare::operator+=(const AvailabilityShare& other) {
  observed_ms += other.observed_ms;
  planned_ms += other.planned_ms;
  unplanned_silent_ms += other.unplanned_silent_ms;
  silences += other.silences;
  lines += other.lines;
  return *this;
}

DayAvailability::DayAvailability(const PlannedTime* planned, int64_t observed_end_ms)
    : planned_(planned), observed_end_ms_(std::clamp<int64_t>(observed_end_ms, 0, kMsPerDay)) {
  for (int hour = 0; hour < 24; ++hour) {
    const int64_t from_ms = int64_t{hour} * kMsPerHour;
    const int64_t to_ms = std::min(from_ms + kMsPerHour, observed_end_ms_);
    if (to_ms <= from_ms) continue;
    hours_[hour].observed_ms = to_ms - from_ms;
    if (planned_ != nullptr) hours_[hour].planned_ms = planned_->planned_ms_within(from_ms, to_ms);
  }
}

void DayAvailability::add_silence(int64_t start_ms, int64_t end_ms) {
  ++hours_[hour_of(end_ms)].silences;
  const int64_t from_ms = std::max<int64_t>(start_ms, 0);
  const int64_t to_ms = std::min(end_ms, observed_end_ms_);
  // A silence crosses 24 hours at the most: its parts, hour by hour.
  for (int64_t part_from = from_ms; part_from < to_ms;) {
    const int hour = hour_of(part_from);
    const int64_t part_to = std::min<int64_t>(int64_t{hour + 1} * kMsPerHour, to_ms);
    const int64_t planned_part =
        planned_ == nullptr ? 0 : planned_->planned_ms_within(part_from, part_to);
    hours_[hour].unplanned_silent_ms += part_to - part_from - planned_part;
    part_from = part_to;
  }
}

void DayAvailability::add_lines(int32_t stamp_ms, uint64_t count) {
  hours_[hour_of(stamp_ms)].lines += count;
}

AvailabilityShare DayAvailability::day() const {
  AvailabilityShare whole;
  for (const AvailabilityShare& hour : hours_)
    whole += hour;
  return whole;
}
