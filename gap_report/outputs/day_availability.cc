// Copyright 2026 The gap_report authors.

#include "outputs/day_availability.h"

#include <algorithm>

namespace {

/// `total` over `count`, to the nearest millisecond.
int64_t rounded_mean(int64_t total, uint64_t count) {
  const int64_t divisor = static_cast<int64_t>(count);
  // Half the divisor is added before the truncating division, so 10 ms over 4 gives (10 + 2) / 4 =
  // 3. This rounds to the nearest for totals from 0 up, and a count of 0 has to be ruled out by
  // the caller.
  return (total + divisor / 2) / divisor;
}

}  // namespace

std::optional<double> AvailabilityShare::availability() const {
  const int64_t unplanned = unplanned_ms();
  // A stretch not observed yet, or planned throughout, has nothing to divide by; an empty result
  // keeps it apart from a share of 0, which means silent all along.
  if (unplanned <= 0) return std::nullopt;
  return static_cast<double>(unplanned - unplanned_silent_ms) / static_cast<double>(unplanned);
}

std::optional<int64_t> AvailabilityShare::mtbs_ms() const {
  if (silences == 0) return std::nullopt;
  return rounded_mean(unplanned_ms() - unplanned_silent_ms, silences);
}

std::optional<int64_t> AvailabilityShare::mean_silence_ms() const {
  if (silences == 0) return std::nullopt;
  // Silent time is booked where it lies, but the silence where it ends: with no planned time, one
  // from 08:50 to 09:10 gives hour 9 a mean of 10 minutes and the whole day one of 20.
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

namespace {

/// The starts of the 24 hours.
std::vector<int32_t> hour_starts() {
  std::vector<int32_t> starts(24);
  for (int hour = 0; hour < 24; ++hour)
    starts[hour] = hour * kMsPerHour;
  return starts;
}

/// `starts`, from midnight.
std::vector<int32_t> from_midnight(const std::vector<int32_t>& starts) {
  std::vector<int32_t> from;
  // Puts a stretch at 0 even for an empty list, so that starts_ and shares_ hold at least one
  // entry and the lookups have one to return.
  if (starts.empty() || starts[0] != 0) from.push_back(0);
  from.insert(from.end(), starts.begin(), starts.end());
  return from;
}

}  // namespace

DayAvailability::DayAvailability(const PlannedTime* planned, int64_t observed_end_ms)
    : DayAvailability(planned, observed_end_ms, hour_starts()) {}

DayAvailability::DayAvailability(const PlannedTime* planned, int64_t observed_end_ms,
                                 const std::vector<int32_t>& stretch_starts)
    : planned_(planned),
      observed_end_ms_(std::clamp<int64_t>(observed_end_ms, 0, kMsPerDay)),
      hourly_(stretch_starts == hour_starts()),
      starts_(from_midnight(stretch_starts)),
      shares_(starts_.size()) {
  for (size_t index = 0; index < starts_.size(); ++index) {
    const int64_t from_ms = starts_[index];
    const int64_t to_ms = std::min(stretch_end(index), observed_end_ms_);
    // With the observed time ending at 09:30, hour 9 gets 1,800,000 ms and the hours from 10 on
    // keep 0.
    if (to_ms <= from_ms) continue;
    shares_[index].observed_ms = to_ms - from_ms;
    if (planned_ != nullptr)
      shares_[index].planned_ms = planned_->planned_ms_within(from_ms, to_ms);
  }
}

size_t DayAvailability::stretch_of(int64_t stamp_ms) const {
  if (hourly_) return static_cast<size_t>(std::clamp<int64_t>(stamp_ms / kMsPerHour, 0, 23));
  // The first start after the stamp is one past its stretch, so a stamp equal to a start belongs
  // to the stretch it opens.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), stamp_ms);
  return after == starts_.begin() ? 0 : static_cast<size_t>(after - starts_.begin() - 1);
}

void DayAvailability::add_silence(int64_t start_ms, int64_t end_ms) {
  ++shares_[stretch_of(end_ms)].silences;
  if (start_ms < 0) {
    carried_start_ms_ = start_ms;
    carried_end_ms_ = end_ms;
  }
  const int64_t from_ms = std::max<int64_t>(start_ms, 0);
  const int64_t to_ms = std::min(end_ms, observed_end_ms_);
  // A silence within the day crosses at most all its stretches: its parts,
  // stretch by stretch.
  for (int64_t part_from = from_ms; part_from < to_ms;) {
    // In hours, a silence from 31,800,000 to 33,000,000 ms books 600,000 in hour 8, up to
    // 32,400,000, and on the next turn 600,000 in hour 9.
    const size_t index = stretch_of(part_from);
    const int64_t part_to = std::min(stretch_end(index), to_ms);
    const int64_t planned_part =
        planned_ == nullptr ? 0 : planned_->planned_ms_within(part_from, part_to);
    shares_[index].unplanned_silent_ms += part_to - part_from - planned_part;
    part_from = part_to;
  }
}

void DayAvailability::add_lines(int32_t stamp_ms, uint64_t count) {
  shares_[stretch_of(stamp_ms)].lines += count;
}

int64_t DayAvailability::unplanned_before_midnight_ms(int64_t from_ms) const {
  const int64_t start_ms = std::max(carried_start_ms_, from_ms);
  const int64_t end_ms = std::min<int64_t>(carried_end_ms_, 0);
  // With no carried silence both ends are 0 and the result is 0. One from -1,800,000 to 600,000,
  // asked from -600,000, is cut to the 600,000 ms before midnight.
  if (start_ms >= end_ms) return 0;
  return end_ms - start_ms -
         (planned_ == nullptr ? 0 : planned_->planned_ms_within(start_ms, end_ms));
}

AvailabilityShare DayAvailability::day() const {
  AvailabilityShare whole;
  for (const AvailabilityShare& share : shares_)
    whole += share;
  return whole;
}
