// Copyright 2026 The gap_report authors.
//
// The observers of one scan, shown to it as one.

#ifndef GAP_REPORT_SCAN_OBSERVER_SET_H_
#define GAP_REPORT_SCAN_OBSERVER_SET_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "scan/scan_observer.h"

/// Shows each line, each reported silence and each planned one to every
/// observer added, in turn. It counts no stretch of lines and no silences (ScanObserver's
/// defaults, so lines_counted() is never called): the observers' stretches
/// and counts are not one, so each is shown every line and told every
/// silence, as an observer that counts none would be.
class ObserverSet final : public ScanObserver {
 public:
  static constexpr size_t kMaxObservers = 4;

  void add(ScanObserver* observer) { observers_[size_++] = observer; }

  /// What the scan is to be shown: null for no observer (a scan with no call
  /// to one), the one observer itself (its own counts kept), or the set.
  ScanObserver* chosen() {
    if (size_ == 0) return nullptr;
    if (size_ == 1) return observers_[0];
    return this;
  }

  bool reads_words() const override {
    for (size_t i = 0; i < size_; ++i) {
      if (observers_[i]->reads_words()) return true;
    }
    return false;
  }
  void line_seen(int32_t stamp_ms, bool held_time, const LogEntry& entry) override {
    for (size_t i = 0; i < size_; ++i)
      observers_[i]->line_seen(stamp_ms, held_time, entry);
  }
  void silence_reported(const ReportedSilence& silence) override {
    for (size_t i = 0; i < size_; ++i)
      observers_[i]->silence_reported(silence);
  }
  void planned_silence(const ReportedSilence& silence) override {
    for (size_t i = 0; i < size_; ++i)
      observers_[i]->planned_silence(silence);
  }

 private:
  std::array<ScanObserver*, kMaxObservers> observers_{};
  size_t size_ = 0;
};

#endif  // GAP_REPORT_SCAN_OBSERVER_SET_H_
