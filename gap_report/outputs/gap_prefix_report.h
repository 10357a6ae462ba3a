// Copyright 2026 The gap_report authors.
//
// The report of --gap: each line after the length of its silence and a tab,
// so that `cut -f2-` gives the plain report again.

#ifndef GAP_REPORT_OUTPUTS_GAP_PREFIX_REPORT_H_
#define GAP_REPORT_OUTPUTS_GAP_PREFIX_REPORT_H_

#include "scan/report_buffer.h"
#include "scan/silence_output.h"

/// Writes each line after its silence, as write_gap_of_planned() writes it
/// (format_gap()'s text without planned time), and a tab;
/// the log's last line, which may have no line feed, gets one.
class GapPrefixReport final : public SilenceOutput {
 public:
  explicit GapPrefixReport(ReportBuffer* report) : report_(report) {}
  bool reads_words() const override { return false; }
  bool write(const ReportedSilence& silence) override;

 private:
  ReportBuffer* report_;
};

#endif  // GAP_REPORT_OUTPUTS_GAP_PREFIX_REPORT_H_
