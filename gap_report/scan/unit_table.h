// Copyright 2026 The gap_report authors.
//
// The units of the equipment that speak in a log. A line names its unit as
// the first word after the time ("EQP 10:20:30'045 MOTOR RUN OK seq=123"
// comes from MOTOR), cut as the entry's unit_word is. The table gives each
// unit a small number, looked up once a line in a fixed table of the
// fixed-size words, with no allocation per line.

#ifndef GAP_REPORT_SCAN_UNIT_TABLE_H_
#define GAP_REPORT_SCAN_UNIT_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "scan/log_entry.h"

/// The word that names a line's unit.
using UnitWord = decltype(LogEntry::unit_word);

/// Numbers the units of a log in the order they first speak: 0, 1, 2, ...
/// At most kMaxUnits are told apart; the units beyond share one number,
/// kOtherUnits, and the table says it has overflowed.
class UnitTable {
 public:
  static constexpr uint32_t kMaxUnits = 4096;
  /// The number that the units beyond the first kMaxUnits share.
  static constexpr uint32_t kOtherUnits = kMaxUnits;
  /// Every number the table gives is below this.
  static constexpr uint32_t kNumbers = kMaxUnits + 1;
  /// How the units beyond the first kMaxUnits are named together: longer than
  /// any unit word, so that no unit's own name can read as it.
  static constexpr std::string_view kOtherUnitsName = "(other units)";
  /// The bytes a unit word keeps.
  static constexpr unsigned kUnitWordBytes = sizeof(UnitWord::bytes);

  UnitTable();

  /// The number of the unit whose key is `key` (key_of()), given it now
  /// when it is new. Once the table is full, a unit it does not hold is
  /// mostly told by its filter at once, with no walk to a free slot.
  uint32_t number_of_key(uint64_t key) {
    const uint64_t hash = hash_of(key);
    if (size_ == kMaxUnits && !may_hold(hash)) return refuse();
    for (uint32_t slot = static_cast<uint32_t>(hash >> slot_shift_);;
         slot = (slot + 1) & slot_mask_) {
      const uint32_t held = held_[slot];
      if (keys_[held] == key) return held - 1;
      if (held == 0) return add(key, slot);
    }
  }
  /// The number of `word`'s unit, given it now when it is new.
  uint32_t number_of(const UnitWord& word) { return number_of_key(key_of(word)); }

  /// The key of the word of `size` bytes at `at`, cut as a unit word is: its
  /// bytes and size in 64 bits, bit 63 set so that no key is 0. The bytes
  /// sit below the size byte; those past the size are cleared. 8 bytes from
  /// `at` on are loaded.
  static uint64_t key_of_bytes(const unsigned char* at, unsigned size) {
    const unsigned kept = size < kUnitWordBytes ? size : kUnitWordBytes;
    uint64_t bits;
    std::memcpy(&bits, at, sizeof(bits));
    const uint64_t kept_bytes = (uint64_t{1} << (8 * kept)) - 1;
    return (bits & kept_bytes) | uint64_t{kept} << 56 | uint64_t{1} << 63;
  }
  /// The key of a unit word, whatever the bytes past its size.
  static uint64_t key_of(const UnitWord& word) {
    static_assert(sizeof(UnitWord) == 8, "a unit word and its size are loaded at once");
    return key_of_bytes(reinterpret_cast<const unsigned char*>(&word), word.size);
  }

  /// The units told apart, not counting kOtherUnits.
  uint32_t size() const { return size_; }
  /// Whether a unit was refused a number of its own.
  bool overflowed() const { return overflowed_; }
  /// The unit word of `number` ("" for a line with no word after its time),
  /// or kOtherUnitsName.
  std::string_view name(uint32_t number) const;

  /// The slot where `key` is first looked for, of slots() slots. The hash is
  /// keyed when the table is made: a log cannot pick units that fall in one
  /// slot, as it could with a fixed one.
  uint32_t slot_of(uint64_t key) const {
    return static_cast<uint32_t>(hash_of(key) >> slot_shift_);
  }
  uint32_t slots() const { return slot_mask_ + 1; }

 private:
  /// A keyed multiply, its high half folded down, and a second keyed
  /// multiply: the high bits of `key` times one odd number alone group units
  /// that differ in a digit or two, as most names do, into runs of slots
  /// for some numbers. Each step is one-to-one, and the last keys it.
  uint64_t hash_of(uint64_t key) const {
    const uint64_t spread = key * multiplier_;
    return (spread ^ spread >> 32) * second_multiplier_;
  }
  /// Whether a unit of `hash` may be in the table: the filter has a bit for
  /// each value of the hash's top kFilterBits bits, set for the units held.
  /// 4,096 units set at most 1 bit in 16.
  bool may_hold(uint64_t hash) const {
    const uint64_t bit = hash >> (64 - kFilterBits);
    return (filter_[bit / 64] >> (bit % 64) & 1) != 0;
  }
  /// The shared number, for a unit the full table does not hold.
  uint32_t refuse() {
    overflowed_ = true;
    return kOtherUnits;
  }

  /// At least four slots a unit, so that a probe rarely goes past its first
  /// slot: one that does costs the processor a wrong guess. The table starts
  /// small and doubles as units come: a log of a few units looks them up in
  /// a few cache lines.
  static constexpr uint32_t kMostSlots = 4 * kMaxUnits;
  static constexpr uint32_t kFirstSlots = 256;
  static constexpr unsigned kFilterBits = 16;

  /// Out of the scan's loop, which would otherwise take it in whole: a log
  /// adds a unit far less often than it looks one up.
  __attribute__((noinline, cold)) uint32_t add(uint64_t key, uint32_t slot);
  /// Takes the table to `slots` slots, each unit in its place.
  void resize(uint32_t slots);

  /// By slot: 1 + the number of the unit there, 0 when free. Two bytes a
  /// slot and the keys by number keep the table's busy part small: 1,000
  /// units look up 8 KB of slots and 8 KB of keys.
  std::unique_ptr<uint16_t[]> held_;
  /// By 1 + number: the unit's key; keys_[0], a free slot's, is 0 and so
  /// no unit's.
  std::unique_ptr<uint64_t[]> keys_;
  uint32_t slot_mask_ = 0;
  unsigned slot_shift_ = 64;
  uint64_t multiplier_;
  uint64_t second_multiplier_;
  std::unique_ptr<uint64_t[]> filter_;
  std::unique_ptr<UnitWord[]> words_;  ///< by number
  uint32_t size_ = 0;
  bool overflowed_ = false;
};

/// What the text and the page write for a unit's name: the word, "(none)"
/// for the empty one.
std::string_view shown_unit_name(std::string_view name);

#endif  // GAP_REPORT_SCAN_UNIT_TABLE_H_
