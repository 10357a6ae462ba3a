// Copyright 2026 The gap_report authors.
//
// The output of a scan whose silences are only counted, by its observer:
// --summary's and --check's.

#ifndef GAP_REPORT_OUTPUTS_NO_SILENCE_OUTPUT_H_
#define GAP_REPORT_OUTPUTS_NO_SILENCE_OUTPUT_H_

#include "scan/silence_output.h"

/// Writes nothing.
class NoSilenceOutput final : public SilenceOutput {
 public:
  bool reads_words() const override { return false; }
  bool write(const ReportedSilence&) override { return true; }
};

#endif  // GAP_REPORT_OUTPUTS_NO_SILENCE_OUTPUT_H_
