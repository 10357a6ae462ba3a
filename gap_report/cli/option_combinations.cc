// Copyright 2026 The gap_report authors.

#include "cli/option_combinations.h"

#include <algorithm>

namespace {

/// Why the options of --watch or --check, given outside their mode, are
/// refused; null when none is.
const char* live_option_outside_its_mode(const CommandLine& line) {
  // Comes first, so that past this function at most one of the two modes is set; live_run_refusal
  // relies on that when it tells them apart by `watch` alone.
  if (line.watch && line.check)
    return "options --watch and --check are given together; a run does one";
  if (line.on_silence && !line.watch) return "option --on-silence goes with --watch";
  // Reached only when --on-silence is absent or --watch is given, so the timeout needs both in the
  // end: without --watch, either this line or the one before refuses it.
  if (line.on_silence_timeout_seconds && !line.on_silence)
    return "option --on-silence-timeout goes with --on-silence";
  if (line.until_now && !line.check) return "option --until-now goes with --check";
  if (line.critical && !line.check) return "option --critical goes with --check";
  if (line.warning && !line.check) return "option --warning goes with --check";
  if (line.timeout_seconds && !line.check) return "option --timeout goes with --check";
  return nullptr;
}

/// Why the command line of a --watch or a --check is refused; null when it is not.
const char* live_run_refusal(const OptionValues& values, bool several_logs) {
  const CommandLine& line = *values.line;
  // Called only with one mode set, so not --watch means --check here and in the tests below.
  if (several_logs) {
    return line.watch ? "option --watch follows one log: a DAY or a --log FILE"
                      : "option --check checks one log: a DAY or a --log FILE";
  }
  // Looking at the first path is enough: more than one has already been refused as several logs.
  if (line.watch && !values.log_paths.empty() && values.log_paths[0] == kStandardInputPath)
    return "option --watch follows a file; a pipe on --log - is reported as it comes anyway";
  if (line.html_path || line.summary || line.format != OutputFormat::kText)
    return "options --html, --summary and --format cannot be used with --watch or --check";
  if (line.check && line.metrics_path)
    return "option --metrics cannot be used with --check, which answers for the log itself";
  if (line.check && line.show_gap)
    return "option --gap cannot be used with --check, which writes one line";
  if (line.check && line.per_unit)
    return "option --per-unit cannot be used with --check, which answers for the whole log";
  return nullptr;
}

}  // namespace

// Looks first for options whose mode is missing, then, in a live run, for those the mode cannot
// take. The first reason found is the one told, and `*error` is left alone when there is none.
bool check_live_options(const OptionValues& values, const std::vector<std::string_view>& positional,
                        std::string* error) {
  const CommandLine& line = *values.line;
  const char* refused = live_option_outside_its_mode(line);
  if (refused == nullptr && (line.watch || line.check)) {
    // Without --log the positional arguments are days and then the threshold: "DAY THRESHOLD" is 2
    // and passes, "DAY DAY THRESHOLD" is 3 and counts as several. One end of a range is enough to
    // count as several, whatever its length.
    const bool several = values.log_paths.size() > 1 || values.from_day || values.to_day ||
                         (values.log_paths.empty() && positional.size() > 2);
    refused = live_run_refusal(values, several);
  }
  if (refused == nullptr) return true;
  *error = refused;
  return false;
}

bool check_report_options(const OptionValues& values, std::string* error) {
  const CommandLine& line = *values.line;
  // Only standard input is counted; a named file given twice passes this test.
  if (std::count(values.log_paths.begin(), values.log_paths.end(), kStandardInputPath) > 1) {
    *error = "option --log - is given twice; standard input is read once";
    return false;
  }
  if (line.show_gap && line.summary) {
    *error = "options --gap and --summary do not go together: the summary writes no line";
    return false;
  }
  if (line.show_gap && line.format != OutputFormat::kText) {
    *error = "option --gap is for --format text; csv and jsonl hold the silence as gap_ms";
    return false;
  }
  // An empty list of shift starts stands for --shifts not given. When both groupings are given,
  // the message names --by.
  if ((line.by_hour || !line.shift_starts.empty()) && !line.summary) {
    *error = line.by_hour ? "option --by goes with --summary, whose rows it groups"
                          : "option --shifts goes with --summary, whose rows it groups";
    return false;
  }
  // The test above has made sure of --summary, so this refuses a grouping within a per-unit
  // summary; --summary with --per-unit and no grouping passes.
  if ((line.by_hour || !line.shift_starts.empty()) && line.per_unit) {
    *error = line.by_hour
                 ? "option --by cannot be used with --per-unit, whose rows are each unit's day"
                 : "option --shifts cannot be used with --per-unit, whose rows are each unit's day";
    return false;
  }
  if (line.by_hour && !line.shift_starts.empty()) {
    *error = "options --by and --shifts do not go together: the summary is by hour or by shift";
    return false;
  }
  // The flag is needed because the separator has a default: the character alone could not tell
  // "--csv-separator ," from the option left out.
  if (values.csv_separator_given && line.format != OutputFormat::kCsv) {
    *error = "option --csv-separator is for --format csv";
    return false;
  }
  return true;
}
