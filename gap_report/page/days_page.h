// Copyright 2026 The gap_report authors.
//
// The timeline page of a run over several days: one row a day on one
// 00-24 h scale, each with its lines per minute, its silences and its
// summary beside it, a silence across midnight drawn in both rows it joins,
// then the longest silences of all the days. The page is written as the run
// goes, a row once the day after it is known, so that its memory does not
// grow with the days; like the day's page it loads nothing.

#ifndef GAP_REPORT_PAGE_DAYS_PAGE_H_
#define GAP_REPORT_PAGE_DAYS_PAGE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "days/day_log.h"
#include "page/day_timeline.h"
#include "page/timeline_page.h"
#include "platform/platform.h"
#include "scan/day_summary.h"

/// A silence that a day's first line with a time ended, begun in the day before.
struct SilenceAcrossMidnight {
  int32_t start_ms = 0;  ///< in the day before
  int32_t end_ms = 0;
  int64_t gap_ms = 0;
  /// The line that ended it, the day's first with a time.
  uint64_t line_number = 0;
};

/// Writes the page of several days into a file, day by day.
class DaysPage {
 public:
  /// How many silences the page lists, the longest of all the days.
  static constexpr size_t kMaxListed = DayTimeline::kMaxSilences;

  /// Opens the page at `path`, replacing what it held, and writes its head;
  /// with the planned marks' style and legend where `planned` (--planned).
  DaysPage(const std::string& path, float threshold_seconds, size_t days, bool planned = false);
  DaysPage(const DaysPage&) = delete;
  DaysPage& operator=(const DaysPage&) = delete;

  /// The row of a day whose log was read: `timeline` and `summary` of its
  /// scan; `across` the silence its first line ended, if it did.
  void add_day(const DayLog& log, const DayTimeline& timeline, const DaySummary& summary,
               const SilenceAcrossMidnight* across);
  /// The row of a day whose log could not be opened, or read to its end
  /// (`read_error`, its timeline so far in `timeline`).
  void add_unread_day(const DayLog& log, const DayTimeline* timeline, bool read_error);

  /// Writes the rest: the last row, the total and the longest silences.
  /// False when the page could not be written whole.
  bool finish(const DaySummary& total);

 private:
  struct Listed {
    std::string day;
    Silence silence;
    int64_t gap_ms;
    uint64_t order;  ///< how many were listed before it
  };
  /// Whether `a` is listed before `b`: longer, or as long and earlier. The
  /// heap of the listed ones has the one that ranks last on top.
  static bool ranks_before(const Listed& a, const Listed& b) {
    return a.gap_ms != b.gap_ms ? a.gap_ms > b.gap_ms : a.order < b.order;
  }
  void write(const std::string& text);
  void start_row(const DayLog& log);
  void add_silences(const DayLog& log, const DayTimeline& timeline,
                    const SilenceAcrossMidnight* across);
  void list(const std::string& day, const Silence& silence, int64_t gap_ms);
  void end_pending_row();
  /// The table of the longest silences of all the days.
  void write_listed();
  /// Remembers the day of the first and of the last stamp of all the days.
  void note_stamps(const DayLog& log, bool has_stamps);
  /// How many days there were, how many were read and how many were not.
  std::string days_read() const;

  WholeFileWriter file_;
  bool failed_;
  /// Where the page's parts go: the file, until a write fails.
  std::function<void(std::string_view)> to_file_;
  PageWriter page_{to_file_};
  /// The row last begun: written once the next day tells whether a silence
  /// from it runs across midnight.
  std::string pending_svg_;
  /// With --planned, the row's availability strip, under its drawing.
  std::string pending_strip_;
  std::string pending_rest_;
  /// The longest silences so far, a heap whose top is the first to go.
  std::vector<Listed> listed_;
  uint64_t left_out_ = 0;
  uint64_t seen_ = 0;
  std::string threshold_;
  uint64_t days_read_ = 0;
  uint64_t days_in_part_ = 0;  ///< a read error ended their logs
  uint64_t days_missing_ = 0;  ///< their logs could not be opened
  /// The days of the first and of the last line with a time.
  std::string first_stamp_day_;
  std::string last_stamp_day_;
};

#endif  // GAP_REPORT_PAGE_DAYS_PAGE_H_
