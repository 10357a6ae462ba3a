// Copyright 2026 The gap_report authors.

#include "scan/unit_table.h"

#include <chrono>

namespace {

/// A 64-bit mix of `value` (splitmix64's finaliser).
uint64_t mixed(uint64_t value) {
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

/// A multiplier for the table's hash that the log cannot know: odd, from the
/// clock and the table's place in memory when it is made.
uint64_t secret_multiplier(const void* table) {
  static uint64_t tables_made = 0;
  const auto now =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return mixed(now ^ mixed(reinterpret_cast<uintptr_t>(table)) ^ mixed(++tables_made)) | 1;
}

}  // namespace

UnitTable::UnitTable()
    : keys_(new uint64_t[kMaxUnits + 1]()),
      filter_(new uint64_t[(uint32_t{1} << kFilterBits) / 64]()),
      words_(new UnitWord[kMaxUnits]) {
  multiplier_ = secret_multiplier(this);
  second_multiplier_ = secret_multiplier(this);
  resize(kFirstSlots);
}

void UnitTable::resize(uint32_t slots) {
  held_.reset(new uint16_t[slots]());
  slot_mask_ = slots - 1;
  slot_shift_ = 64;
  for (uint32_t size = slots; size > 1; size >>= 1)
    --slot_shift_;
  for (uint32_t number = 0; number < size_; ++number) {
    uint32_t slot = slot_of(keys_[number + 1]);
    while (held_[slot] != 0)
      slot = (slot + 1) & slot_mask_;
    held_[slot] = static_cast<uint16_t>(number + 1);
  }
}

uint32_t UnitTable::add(uint64_t key, uint32_t slot) {
  // Not kept: the table stays a quarter full, and every further unit asks
  // again (mostly answered by the filter) and is given the shared number.
  if (size_ == kMaxUnits) return refuse();
  const uint32_t number = size_++;
  keys_[number + 1] = key;
  const uint64_t bit = hash_of(key) >> (64 - kFilterBits);
  filter_[bit / 64] |= uint64_t{1} << (bit % 64);
  UnitWord& word = words_[number];
  const uint8_t size = static_cast<uint8_t>(key >> 56 & 0x7F);
  std::memcpy(word.bytes, &key, sizeof(word.bytes));
  word.size = size;
  if (4 * size_ > slot_mask_ + 1 && slot_mask_ + 1 < kMostSlots) {
    resize(2 * (slot_mask_ + 1));  // the new unit's place with the others'
  } else {
    held_[slot] = static_cast<uint16_t>(number + 1);
  }
  return number;
}

std::string_view UnitTable::name(uint32_t number) const {
  if (number >= size_) return kOtherUnitsName;
  return words_[number].view();
}

std::string_view shown_unit_name(std::string_view name) {
  return name.empty() ? std::string_view("(none)") : name;
}
