// Copyright 2026 The gap_report authors.

#include "scan/unit_table.h"

UnitTable::UnitTable() : slots_(new Slot[kSlots]), words_(new UnitWord[kMaxUnits]) {}

uint32_t UnitTable::add(uint64_t key, uint32_t slot) {
  if (size_ == kMaxUnits) {
    // Not kept: the table stays at half its slots, and every further unit
    // asks again and is given the shared number.
    overflowed_ = true;
    return kOtherUnits;
  }
  const uint32_t number = size_++;
  slots_[slot].key = key;
  slots_[slot].number = number;
  UnitWord& word = words_[number];
  const uint8_t size = static_cast<uint8_t>(key >> 56 & 0x7F);
  std::memcpy(word.bytes, &key, sizeof(word.bytes));
  word.size = size;
  return number;
}

std::string_view UnitTable::name(uint32_t number) const {
  if (number >= size_) return kOtherUnitsName;
  return words_[number].view();
}

std::string_view shown_unit_name(std::string_view name) {
  return name.empty() ? std::string_view("(none)") : name;
}
