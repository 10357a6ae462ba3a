// Copyright 2026 The gap_report authors.

#include "gap_report.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "carried_entry.h"
#include "console.h"
#include "dialogue.h"
#include "gap_format.h"
#include "log_reader.h"
#include "platform.h"
#include "report_buffer.h"

namespace {

constexpr char kCannotOpen[] = "Can not open the file !!\n";
constexpr char kCannotRead[] = "Can not read the file !!\n";
constexpr char kCannotWrite[] = "Can not write the report !!\n";

/// Whether a line follows a silence longer than the threshold: its stamp is
/// more than the threshold after the one before, and there was one before
/// (a stamp of 0, 00:00:00'000, counts as none).
class GapRule {
 public:
  explicit GapRule(float threshold_seconds)
      // Exact: a float times 1000 always fits a double.
      : quiet_ms_(largest_quiet_gap_ms(static_cast<double>(threshold_seconds) * 1000.0)) {}

  bool reports(int32_t previous_stamp_ms, int32_t stamp_ms) const {
    return gap_ms(previous_stamp_ms, stamp_ms) > quiet_ms_ && previous_stamp_ms != 0;
  }

  /// The silence between two stamps, in 32 bits that wrap around.
  static int32_t gap_ms(int32_t previous_stamp_ms, int32_t stamp_ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(stamp_ms) -
                                static_cast<uint32_t>(previous_stamp_ms));
  }

 private:
  /// The largest gap in whole milliseconds that is not above `threshold_ms`.
  static int64_t largest_quiet_gap_ms(double threshold_ms) {
    if (!(threshold_ms < 2147483647.0)) return INT32_MAX;  // NaN too: no gap is above
    if (threshold_ms < -2147483649.0) return int64_t{INT32_MIN} - 1;
    return static_cast<int64_t>(std::floor(threshold_ms));
  }

  int64_t quiet_ms_;
};

/// Writes the line `piece` to the report, reading it again when it is not
/// whole. False on a read error, or when the report has failed.
bool write_line(LogReader* log, const Piece& piece, ReportBuffer* report) {
  if (piece.whole) {
    static_assert(kPieceReach >= ReportBuffer::kShortMove, "a whole line may be moved");
    return report->write_loadable(piece.text);
  }
  return log->copy(piece, [report](std::string_view text) { report->write(text); }) &&
         !report->failed();
}

/// Writes the length of a silence and a tab, before the line that ends it.
/// False when the report has failed.
bool write_gap_before_line(int32_t gap_ms, ReportBuffer* report) {
  char text[kMaxGapText + 1];
  size_t size = write_gap(gap_ms, text);
  text[size] = '\t';
  return report->write(std::string_view(text, size + 1));
}

}  // namespace

// Not inlined into run_gap_report(): there the compiler allots the scan
// loop's registers worse, by as much as the run around it changes (4% more
// instructions a line at threshold 30 and 2% at threshold 0, by callgrind).
__attribute__((noinline)) bool scan_log(LogReader* log, float threshold_seconds,
                                        ReportBuffer* report, const ScanOptions& options) {
  const GapRule rule(threshold_seconds);
  const bool show_gap = options.show_gap;
  CarriedEntry entry;
  int32_t previous_stamp_ms = 0;  // 0: no line before
  Piece piece;
  while (read_piece(log, &piece)) {
    parse_piece(log, &piece, &entry);
    if (log->failed()) break;
    const int32_t stamp_ms = compute_stamp(entry);
    if (rule.reports(previous_stamp_ms, stamp_ms) && !entry.tail_word_2_is("START")) {
      if (show_gap && !write_gap_before_line(GapRule::gap_ms(previous_stamp_ms, stamp_ms), report))
        break;
      if (!write_line(log, piece, report)) break;
    }
    previous_stamp_ms = stamp_ms;
  }
  return !log->failed();
}

int run_gap_report() {
  StdioConsole console;
  std::optional<std::string> day_code = ask_day_code(&console);
  std::optional<float> threshold_seconds;
  if (day_code) threshold_seconds = ask_threshold(&console);
  LogFile file;  // open until the end of the run
  bool report_written = true;
  if (console.failed()) {
    // Nothing more can reach the operator.
  } else if (!threshold_seconds) {
    // The answers ended on a refused one: there is nothing to look for.
    console.write("\n");
  } else if (!file.open(build_log_path(*day_code))) {
    console.write(kCannotOpen);
  } else {
    LogReader log(&file);
    ReportBuffer report([](std::string_view text) {
      return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    });
    bool complete = scan_log(&log, *threshold_seconds, &report);
    report.flush();
    console.flush();
    report_written = !report.failed() && !console.failed();
    if (!complete && report_written) std::fputs(kCannotRead, stderr);
  }
  console.flush();
  if (!report_written || console.failed()) {
    std::fputs(kCannotWrite, stderr);  // where this fails too, nobody can be told
    return 0;
  }
  pause_console();
  return 0;
}
