// Copyright 2026 The gap_report authors.
//
// What the tests of the log's units share: an entry written out field by
// field, the entry an earlier line left, a log read line by line, and the
// report of a scan.

#ifndef GAP_REPORT_TESTS_LOG_TEST_HELPERS_H_
#define GAP_REPORT_TESTS_LOG_TEST_HELPERS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "memory_source.h"
#include "outputs/gap_prefix_report.h"
#include "scan/carried_entry.h"
#include "scan/gap_rule.h"
#include "scan/kernels/kernels.h"
#include "scan/log_entry.h"
#include "scan/log_reader.h"
#include "scan/log_scan.h"
#include "scan/per_unit_state.h"
#include "scan/report_buffer.h"
#include "scan/scan_observer.h"
#include "scan/text_report.h"
#include "scan/unit_table.h"
#include "scan/usual_line.h"

/// The kernels this processor can run, the fastest first.
inline std::vector<const kernels::Kernel*> supported_kernels() {
  std::vector<const kernels::Kernel*> supported;
  for (const kernels::Kernel* kernel : kernels::all_kernels()) {
    if (kernels::is_supported(*kernel)) supported.push_back(kernel);
  }
  return supported;
}

// The scan's steps one by one, through the kernel's entries for the tests
// (kernels.h): the program takes them only inlined into the scan.

/// The next line of `log`, read by its kernel, or false at its end.
inline bool read_piece(LogReader* log, Piece* piece) {
  return log->kernel().for_tests.next_piece(log, piece);
}

/// Updates `entry` from a line held whole, by the active kernel's parse.
/// True when the line supplied the whole time.
inline bool parse_piece(std::string_view line, LogEntry* entry) {
  return kernels::active_kernel().for_tests.parse_line(line, entry);
}

/// Updates the carried `entry` from the piece read_piece() gave, by the
/// reader's kernel. True when the line supplied the whole time.
inline bool parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry) {
  return log->kernel().for_tests.parse_piece(log, piece, entry);
}

/// All fields of an entry, '|' between them.
inline std::string fields(const LogEntry& e) {
  return std::string(e.first_word.view()) + "|" + std::to_string(e.hour) + "|" +
         std::to_string(e.minute) + "|" + std::to_string(e.second) + "|" +
         std::to_string(e.millisecond) + "|" + std::string(e.unit_word.view()) + "|" +
         std::string(e.event_word.view()) + "|" + std::string(e.status_word.view());
}

/// The entry as an earlier line left it.
inline LogEntry earlier_entry() {
  LogEntry entry;
  parse_piece("OLD 01:02:03'004 A B C\n", &entry);
  return entry;
}

/// A string literal with the NUL bytes it holds.
template <size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

/// The unit word `text` names, cut as the parser cuts it.
inline UnitWord unit_word(std::string_view text) {
  UnitWord word;
  std::memcpy(word.bytes, text.data(), std::min(text.size(), sizeof(word.bytes)));
  word.size = static_cast<uint8_t>(std::min<size_t>(text.size(), 7));
  return word;
}

/// Every line of `log` as the reader gives it, read through a buffer of
/// `buffer_size` bytes with reads of at most `read_limit` bytes.
inline std::vector<std::string> lines_of(const std::string& log, size_t buffer_size,
                                         size_t read_limit = SIZE_MAX) {
  MemorySource source(log);
  source.limit_reads_to(read_limit);
  LogReader reader(&source, buffer_size);
  std::vector<std::string> lines;
  Piece piece;
  CarriedEntry entry;
  while (read_piece(&reader, &piece)) {
    parse_piece(&reader, &piece, &entry);
    std::string line;
    EXPECT_TRUE(reader.copy(piece, [&](std::string_view part) { line += part; }));
    lines.push_back(line);
  }
  EXPECT_FALSE(reader.failed());
  return lines;
}

/// How a test scans a log.
struct ScanSettings {
  float threshold_seconds = 30;
  /// --gap's form of the report.
  bool show_gap = false;
  /// Sees the scan when not null.
  ScanObserver* observer = nullptr;
  /// The kernel that scans; the active one when null.
  const kernels::Kernel* kernel = nullptr;
  /// --per-unit's state, when not null.
  PerUnitState* units = nullptr;
};

/// The report of a whole scan of `reader`; `complete` is set to what the
/// scan returned.
inline std::string report_of_scan(LogReader* reader, const ScanSettings& settings, bool* complete) {
  std::string out;
  {
    ReportBuffer report([&](std::string_view text) {
      out += text;
      return true;
    });
    const GapRule rule(settings.threshold_seconds);
    ScanState state;
    state.units = settings.units;
    const kernels::Kernel& kernel = settings.kernel ? *settings.kernel : kernels::active_kernel();
    if (settings.show_gap) {
      GapPrefixReport gap_report(&report);
      *complete = kernel.scan_to_output(reader, rule, &state, &gap_report, settings.observer);
    } else {
      TextReport text(&report);
      *complete = kernel.scan_to_text(reader, rule, &state, &text, settings.observer);
    }
  }
  return out;
}

#endif  // GAP_REPORT_TESTS_LOG_TEST_HELPERS_H_
