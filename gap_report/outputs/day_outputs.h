// Copyright 2026 The gap_report authors.
//
// The outputs of a run over several days, or of records: each silence the
// scan reports in a day's log, told with that day and, across midnight, with
// its start in the day before.

#ifndef GAP_REPORT_OUTPUTS_DAY_OUTPUTS_H_
#define GAP_REPORT_OUTPUTS_DAY_OUTPUTS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "days/day_log.h"
#include "days/midnight_carry.h"
#include "outputs/record_template.h"
#include "scan/silence_output.h"

class PerUnitState;
class RecordWriter;
class ReportBuffer;

/// A reported silence as a run of days sees it.
struct DaySilence {
  const ReportedSilence* silence;
  /// The log whose line ended it.
  const DayLog* log;
  /// Where it began: in the day before when it runs across midnight.
  int32_t start_ms;
  /// Its length, which across days with empty logs may pass 24 days.
  int64_t gap_ms;
  /// How many midnights lie between its start and its end: 0 within the
  /// day, 1 across midnight, more through logs that held no time.
  int64_t start_days_before = 0;
};

/// Takes the silences of a run of days.
class DaySilenceOutput {
 public:
  virtual ~DaySilenceOutput() = default;
  /// Whether the output reads the entry's words (ReportedSilence::entry).
  virtual bool reads_words() const { return true; }
  /// False when the output has failed: the scan stops.
  virtual bool write(const DaySilence& silence) = 0;
  /// With --per-unit: the day's scan's units, whose last line's unit an
  /// output may name; null for none. Told before each day's scan.
  virtual void set_units(const PerUnitState* units) { (void)units; }
};

/// The scan's output for one day's log: it tells each silence with its day
/// to a DaySilenceOutput, and the silence from the carry across midnight,
/// which ends the day's first line with a time, with its start in the day
/// before.
class DayLogOutput final : public SilenceOutput {
 public:
  DayLogOutput(const DayLog* log, const MidnightCarry& carry, DaySilenceOutput* output)
      : log_(log), carry_(carry), output_(output) {}
  bool reads_words() const override { return output_->reads_words(); }
  bool write(const ReportedSilence& silence) override {
    return output_->write(as_day_silence(silence, *log_, carry_));
  }
  /// `silence` of `log`, whose scan started from `carry`.
  static DaySilence as_day_silence(const ReportedSilence& silence, const DayLog& log,
                                   const MidnightCarry& carry) {
    // The lines before the first with a time keep the carried stamp: the
    // silence measured from it is the one across midnight.
    if (carry.runs_into(silence))
      return {&silence, &log, carry.start_ms(), carry.gap_ms(silence.end_ms), carry.days()};
    return {&silence, &log, silence.start_ms, silence.gap_ms, 0};
  }

 private:
  const DayLog* log_;
  MidnightCarry carry_;
  DaySilenceOutput* output_;
};

/// The text report of several logs, as grep -H writes it: each line after
/// its day (or the name of a log without one) and a tab, and with --gap the
/// length of its silence and a tab between. Each line ends with a line
/// feed, the last of a log without one too, so that no day's line runs into
/// the next day's.
class DayPrefixReport final : public DaySilenceOutput {
 public:
  DayPrefixReport(ReportBuffer* report, bool show_gap) : report_(report), show_gap_(show_gap) {}
  bool reads_words() const override { return false; }
  bool write(const DaySilence& silence) override;

 private:
  ReportBuffer* report_;
  bool show_gap_;
};

/// Each silence as a record (silence_record.h) of CSV or JSON Lines.
class SilenceRecords final : public DaySilenceOutput {
 public:
  /// With `with_planned` (--planned), each record has its planned part.
  explicit SilenceRecords(RecordWriter* writer, bool with_planned = false)
      : writer_(writer), with_planned_(with_planned) {}
  /// The line's unit comes from the units' state, not from its words.
  bool reads_words() const override { return false; }
  bool write(const DaySilence& silence) override;
  /// Each record names the unit of the line that ended its silence.
  void set_units(const PerUnitState* units) override { units_ = units; }

 private:
  RecordWriter* writer_;
  bool with_planned_;
  const PerUnitState* units_ = nullptr;
  /// Gives `record` its log's date, and makes the log's template, once for
  /// all of a log's silences: anew when the record is of another log.
  void take_log(SilenceRecord* record);

  /// The log whose silences come now, as it was when they began to come.
  const DayLog* log_ = nullptr;
  std::optional<CalendarDay> log_date_;
  std::string log_label_;
  bool with_unit_ = false;
  /// Its date as the records write it, and the template of its records.
  std::string iso_date_;
  SilenceRecordTemplate template_;
};

#endif  // GAP_REPORT_OUTPUTS_DAY_OUTPUTS_H_
