// Copyright 2026 The gap_report authors.

#include "scan/observer_set.h"

#include <string>

#include <gtest/gtest.h>

#include "scan/log_entry.h"

namespace {

/// Writes down what it is shown.
class Tally final : public ScanObserver {
 public:
  explicit Tally(bool reads_words) : reads_words_(reads_words) {}
  bool reads_words() const override { return reads_words_; }
  // The span of 1000 differs from the 0 expected of a set of two, so a set that merely passed on
  // one observer's stretch would fail the test.
  CountedStretch counted_stretch() const override { return {0, 1000}; }
  void line_seen(int32_t stamp_ms, bool, const LogEntry&) override {
    // All three callbacks append to one string, so comparing it checks the order of the calls as
    // well as their values.
    seen += std::to_string(stamp_ms) + " ";
  }
  void silence_reported(const ReportedSilence& silence) override {
    seen += "silence " + std::to_string(silence.gap_ms) + " ";
  }
  void planned_silence(const ReportedSilence& silence) override {
    seen += "planned " + std::to_string(silence.planned_ms) + " ";
  }
  std::string seen;

 private:
  bool reads_words_;
};

TEST(ObserverSet, ShowsTheScanNoObserverOneItselfOrAllInTurn) {
  ObserverSet none;
  // An empty set gives null, so the result has to be tested before it is used.
  EXPECT_EQ(none.chosen(), nullptr);

  Tally first(false), second(true);
  ObserverSet one;
  one.add(&first);
  EXPECT_EQ(one.chosen(), &first) << "one observer keeps its own counts";

  ObserverSet both;
  both.add(&first);
  both.add(&second);
  ScanObserver* shown = both.chosen();
  ASSERT_EQ(shown, &both);
  // One observer that reads words is enough: false and true give true here, while two that do not
  // give false at the end of the test.
  EXPECT_TRUE(shown->reads_words());
  EXPECT_EQ(shown->counted_stretch().span_ms, 0u) << "every line is shown to each";
  EXPECT_EQ(shown->counted_silences(), nullptr);
  LogEntry entry;
  shown->line_seen(5, true, entry);
  ReportedSilence silence{};
  silence.gap_ms = 40;
  shown->silence_reported(silence);
  // The same struct is shown again with gap_ms still 40; Tally writes planned_ms for this call,
  // hence 35.
  silence.planned_ms = 35;
  shown->planned_silence(silence);
  EXPECT_EQ(first.seen, "5 silence 40 planned 35 ");
  EXPECT_EQ(second.seen, "5 silence 40 planned 35 ");

  ObserverSet neither_reads;
  Tally third(false);
  neither_reads.add(&first);
  neither_reads.add(&third);
  EXPECT_FALSE(neither_reads.chosen()->reads_words());
}

}  // namespace
