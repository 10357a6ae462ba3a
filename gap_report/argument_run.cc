// Copyright 2026 The gap_report authors.

#include "argument_run.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "command_line.h"
#include "day_timeline.h"
#include "dialogue.h"
#include "gap_format.h"
#include "gap_prefix_report.h"
#include "gap_rule.h"
#include "kernels.h"
#include "log_reader.h"
#include "log_scan.h"
#include "messages.h"
#include "per_unit_state.h"
#include "platform.h"
#include "report_buffer.h"
#include "stream_source.h"
#include "text_report.h"
#include "timeline_observer.h"
#include "timeline_page.h"

namespace {

// A short count from fwrite means failure, but true may only mean that stdio has buffered the
// text; finish_stdout settles whether it got out. The report's buffer also uses this as its sink.
bool write_to_stdout(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

/// Makes what was written to standard output reach it; false where any of it
/// was lost.
bool finish_stdout() {
  // The ferror test is needed beside the flush: when an earlier write failed and nothing is left
  // in the buffer, fflush can still answer 0.
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

/// Writes `text` as the whole output of the run.
int write_text(const std::string& text) {
  // Help and version texts share the success code of a log that was read. A failed write skips the
  // flush.
  if (write_to_stdout(text) && finish_stdout()) return kExitLogRead;
  std::fputs(kCannotWrite, stderr);
  return kExitFailed;
}

/// What --per-unit says on standard error after the report: that the table
/// of units overflowed, and, when the whole log was read, each unit silent
/// to its end.
std::string per_unit_notes(const PerUnitState& units, const GapRule& rule, bool complete) {
  std::string notes;
  // This note comes before the test of `complete`, so an overflow is told even when the scan broke
  // off early.
  if (units.units().overflowed()) {
    notes += "gap_report: more than " + std::to_string(UnitTable::kMaxUnits) +
             " units in the log; the units after them are measured together as one, " +
             std::string(UnitTable::kOtherUnitsName) + "\n";
  }
  // After a read error the last stamp seen is not the log's end, so no silence can be measured up
  // to it.
  if (!complete) return notes;
  for (const SilenceToEnd& silence : units.silences_to_end(rule, units.last_stamp_ms())) {
    notes += "gap_report: unit " + std::string(shown_unit_name(units.units().name(silence.unit))) +
             " silent since " + format_stamp(silence.start_ms) + ", " +
             format_gap(silence.length_ms()) + " to the end of the log\n";
  }
  return notes;
}

}  // namespace

int run_with_arguments(const std::vector<std::string>& args) {
  CommandLine line;
  std::string error;
  // The parser and the help text get the same answer, so both agree on whether a slash asks for
  // help.
  const bool slash_help = slash_asks_for_help();
  if (!parse_command_line(args, slash_help, &line, &error)) {
    std::fputs(usage_error_text(error).c_str(), stderr);
    return kExitUsageError;
  }
  if (line.action == CommandLine::Action::kHelp) return write_text(help_text(slash_help));
  if (line.action == CommandLine::Action::kVersion)
    return write_text(version_text(kernels::active_kernel_name()));

  // The log: the day's file, another file, or standard input read as a stream.
  LogFile file;
  StandardInput standard_input;
  TempFileSpool spool;
  StreamSource stream(&standard_input, &spool);
  LogSource* source = &file;
  if (line.log_path && *line.log_path == kStandardInputPath) {
    source = &stream;
  } else if (!file.open(line.log_path ? *line.log_path : build_log_path(line.day_code))) {
    std::fputs(kCannotOpen, stderr);
    return kExitFailed;
  }
  // This has to come before the scan, as the page is written last, over whatever is at that path.
  // Standard input has no opened file to compare, so it skips the test.
  if (line.html_path && source == &file && file.is_same_file(*line.html_path)) {
    std::fputs(usage_error_text("option --html names the log being read; the page would replace it")
                   .c_str(),
               stderr);
    return kExitUsageError;
  }

  LogReader log(source);
  // Without --html the scan tells nothing and runs as fast as ever.
  std::optional<DayTimeline> timeline;
  std::optional<TimelineObserver> timeline_observer;
  // The observer keeps a pointer into `timeline`, which is declared first and so outlives it.
  if (line.html_path) timeline_observer.emplace(&timeline.emplace());
  ScanObserver* observer = timeline_observer ? &*timeline_observer : nullptr;
  const GapRule rule(line.threshold_seconds);
  ScanState state;
  std::optional<PerUnitState> units;
  // The units are held outside the scan's block because the notes on standard error read them
  // after the report is finished.
  if (line.per_unit) state.units = &units.emplace();
  bool complete;
  bool report_written;
  {
    RawStdout raw_stdout;
    ReportBuffer report(write_to_stdout, raw_stdout.line_ends());
    if (line.show_gap) {
      GapPrefixReport gap_report(&report);
      complete = scan_log(&log, rule, &state, &gap_report, observer);
    } else {
      TextReport text(&report);
      complete = scan_log(&log, rule, &state, &text, observer);
    }
    // The order matters: flush hands the remaining text to write_to_stdout, failed() then covers
    // that last write too, and finish_stdout empties stdio's buffer while raw_stdout is still in
    // place.
    report.flush();
    report_written = !report.failed() && finish_stdout();
  }
  // A lost report ends the run here, with no unit notes and no page.
  if (!report_written) {
    std::fputs(kCannotWrite, stderr);
    return kExitFailed;
  }
  if (units) std::fputs(per_unit_notes(*units, rule, complete).c_str(), stderr);
  int status = kExitLogRead;
  // A read error does not end the run: the part already reported stands, and a requested page is
  // still written, with the error marked in its heading.
  if (!complete) {
    std::fputs(kCannotRead, stderr);
    status = kExitFailed;
  }
  if (timeline) {
    PageHeading heading;
    heading.log_path = !line.log_path                         ? build_log_path(line.day_code)
                       : *line.log_path == kStandardInputPath ? "standard input"
                                                              : *line.log_path;
    heading.day_code = line.day_code;
    heading.threshold_seconds = line.threshold_seconds;
    heading.read_error = !complete;
    // A page written well leaves `status` alone, so an earlier read error still decides the exit
    // code.
    if (!write_timeline_page_file(*line.html_path, heading, *timeline)) {
      std::fputs(kCannotWritePage, stderr);
      status = kExitFailed;
    }
  }
  return status;
}
