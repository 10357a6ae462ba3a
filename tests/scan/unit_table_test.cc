// Copyright 2026 The gap_report authors.

#include "scan/unit_table.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_test_helpers.h"
#include "scan/usual_line.h"

namespace {

/// The unit word the fast path leaves when it moves a whole word from the
/// start of `line` and cuts it to `length`: the bytes past it are the line's.
UnitWord moved_word(std::string_view line, unsigned length) {
  unsigned char bytes[16] = {};
  std::memcpy(bytes, line.data(), std::min(line.size(), sizeof(bytes)));
  UnitWord word;
  put_word(bytes, length, &word);
  return word;
}

TEST(UnitTable, NumbersEachWordByItsBytesAloneInTheOrderTheyCome) {
  UnitTable units;
  EXPECT_EQ(units.number_of(moved_word("MOTOR RUN", 5)), 0u);
  EXPECT_EQ(units.number_of(moved_word("SENSOR x", 6)), 1u);
  // The bytes past the word's size differ: the same unit.
  EXPECT_EQ(units.number_of(moved_word("MOTOR\tSTALL", 5)), 0u);
  EXPECT_EQ(units.number_of(moved_word("MOTORS ", 6)), 2u);
  EXPECT_EQ(units.number_of(moved_word("MOTO ", 4)), 3u);
  EXPECT_EQ(units.number_of(moved_word("motor ", 5)), 4u);
  // Cut to 7 bytes, as the entry's word is.
  EXPECT_EQ(units.number_of(moved_word("PRESSURE1 ", 9)), 5u);
  EXPECT_EQ(units.number_of(moved_word("PRESSURE2 ", 9)), 5u);
  EXPECT_EQ(units.name(5), "PRESSUR");
  // The empty word, whatever bytes it was moved from, and a NUL byte.
  EXPECT_EQ(units.number_of(moved_word("ABCDEFGH", 0)), 6u);
  EXPECT_EQ(units.number_of(UnitWord()), 6u);
  EXPECT_EQ(units.number_of(unit_word(std::string("A\0", 2))), 7u);
  EXPECT_EQ(units.number_of(unit_word("A")), 8u);
  EXPECT_EQ(units.size(), 9u);
  EXPECT_FALSE(units.overflowed());
  EXPECT_EQ(units.name(0), "MOTOR");
  EXPECT_EQ(units.name(6), "");
  EXPECT_EQ(units.name(7), std::string("A\0", 2));
}

TEST(UnitTable, UnitsBeyondTheLimitShareOneNumber) {
  UnitTable units;
  const auto word_numbered = [](uint32_t i) { return unit_word("U" + std::to_string(i)); };
  for (uint32_t i = 0; i < UnitTable::kMaxUnits; ++i)
    ASSERT_EQ(units.number_of(word_numbered(i)), i);
  EXPECT_FALSE(units.overflowed());
  EXPECT_EQ(units.number_of(word_numbered(UnitTable::kMaxUnits)), UnitTable::kOtherUnits);
  EXPECT_EQ(units.number_of(word_numbered(UnitTable::kMaxUnits + 1)), UnitTable::kOtherUnits);
  EXPECT_TRUE(units.overflowed());
  EXPECT_EQ(units.size(), UnitTable::kMaxUnits);
  // The units numbered before keep their numbers, each of them, and those
  // beyond still share one.
  for (uint32_t i = 0; i < UnitTable::kMaxUnits; ++i)
    ASSERT_EQ(units.number_of(word_numbered(i)), i);
  for (uint32_t i = UnitTable::kMaxUnits; i < 8 * UnitTable::kMaxUnits; ++i)
    ASSERT_EQ(units.number_of(word_numbered(i)), UnitTable::kOtherUnits) << i;
  EXPECT_EQ(units.name(UnitTable::kOtherUnits), UnitTable::kOtherUnitsName);
  EXPECT_EQ(units.name(17), "U17");
}

TEST(UnitTable, ShowsTheEmptyUnitAsNone) {
  EXPECT_EQ(shown_unit_name(""), "(none)");
  EXPECT_EQ(shown_unit_name("MOTOR"), "MOTOR");
}

// Units crafted for a fixed multiplicative hash, all in one of its slots,
// as a log could name them to make each lookup walk the whole table: the
// table's own hash, keyed when it is made, spreads them as it would any.
TEST(UnitTable, SpreadsUnitsCraftedForAFixedHash) {
  constexpr uint64_t kFixedMultiplier = 0x9E3779B97F4A7C15ull;
  constexpr unsigned kSlotBits = 13;
  std::vector<uint64_t> crafted;
  uint64_t word = 0x243F6A8885A308D3ull;
  while (crafted.size() < UnitTable::kMaxUnits) {
    word = word * 6364136223846793005ull + 1442695040888963407ull;
    const uint64_t key = UnitTable::key_of_bytes(reinterpret_cast<const unsigned char*>(&word), 7);
    if ((key * kFixedMultiplier) >> (64 - kSlotBits) == 0) crafted.push_back(key);
  }
  UnitTable table;
  for (const uint64_t key : crafted)
    table.number_of_key(key);
  ASSERT_EQ(table.size(), UnitTable::kMaxUnits);
  std::set<uint32_t> first_slots;
  for (const uint64_t key : crafted)
    first_slots.insert(table.slot_of(key));
  // 4,096 keys in 16,384 slots at random fill about 3,625 of them.
  EXPECT_EQ(table.slots(), 4 * UnitTable::kMaxUnits);
  EXPECT_GT(first_slots.size(), 3300u);
}

// Names that differ in a digit or two, as most units' do: a multiply alone
// lines them up in runs of slots for some of its keys, and each lookup of
// such a run walks it. Walked as the table does (each unit in the first free
// slot from its own on), the units of every table lie near their first
// slots, as they would at random.
TEST(UnitTable, KeepsUnitsNamedByNumbersNearTheirFirstSlots) {
  for (int table_made = 0; table_made < 50; ++table_made) {
    UnitTable table;
    std::vector<uint64_t> keys;
    for (int i = 0; i < 1000; ++i) {
      keys.push_back(UnitTable::key_of(unit_word("U" + std::to_string(i))));
      table.number_of_key(keys.back());
    }
    std::vector<bool> taken(table.slots());
    uint64_t probes = 0;
    for (const uint64_t key : keys) {
      uint32_t slot = table.slot_of(key);
      for (++probes; taken[slot]; ++probes)
        slot = (slot + 1) % table.slots();
      taken[slot] = true;
    }
    // 1,000 units in 4,096 slots at random take 1.16 probes each.
    EXPECT_LT(probes, 1300u) << "table " << table_made << ", " << table.slots() << " slots";
  }
}

}  // namespace
