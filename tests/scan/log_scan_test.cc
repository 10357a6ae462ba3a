// Copyright 2026 The gap_report authors.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "log_test_helpers.h"
#include "memory_source.h"
#include "outputs/gap_prefix_report.h"
#include "page/day_timeline.h"
#include "page/timeline_observer.h"
#include "scan/gap_rule.h"
#include "scan/log_reader.h"
#include "scan/log_scan.h"
#include "scan/report_buffer.h"
#include "scan/scan_observer.h"
#include "scan/silence_output.h"
#include "scan/text_report.h"

namespace {

// `complete` is false when the log could not be read to its end; `report` then still holds what
// was written before that.
struct ScanResult {
  bool complete;
  std::string report;
};

ScanResult scan_of(MemorySource* source, float threshold_seconds, size_t buffer_size,
                   DayTimeline* timeline = nullptr) {
  LogReader reader(source, buffer_size);
  // The settings hold a bare pointer to the observer, so it lives here, in the scope that runs the
  // scan, and is built only when there is a timeline to feed.
  std::optional<TimelineObserver> observer;
  if (timeline != nullptr) observer.emplace(timeline);
  ScanSettings settings;
  settings.threshold_seconds = threshold_seconds;
  settings.observer = observer ? &*observer : nullptr;
  ScanResult result;
  result.report = report_of_scan(&reader, settings, &result.complete);
  return result;
}

/// Checks that the timeline holds a silence for each line of `report`, in the
/// order of the log, each with the start of that line.
void expect_silences_of(const DayTimeline& timeline, const std::string& report) {
  std::vector<std::string> lines;
  // Each line keeps its line feed, and text after the last one counts as a line too: "a\nbb" gives
  // "a\n" and "bb".
  for (size_t at = 0; at < report.size();) {
    size_t end = report.find('\n', at);
    end = end == std::string::npos ? report.size() : end + 1;
    lines.push_back(report.substr(at, end - at));
    at = end;
  }
  std::vector<Silence> silences = timeline.longest_silences();
  // The report follows the log, so the silences are put in the order of their line numbers before
  // the two are compared pairwise.
  std::sort(silences.begin(), silences.end(),
            [](const Silence& a, const Silence& b) { return a.line_number < b.line_number; });
  // The loop below indexes both lists with one counter, so a difference in size has to end the
  // check here.
  ASSERT_EQ(silences.size(), lines.size());
  EXPECT_EQ(timeline.silence_count(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // A silence may keep only the start of a long line. It must then be a true prefix, shorter
    // than the line; an uncut one has to match in full.
    if (silences[i].line_cut) {
      EXPECT_EQ(line.substr(0, silences[i].line.size()), silences[i].line);
      EXPECT_LT(silences[i].line.size(), line.size());
    } else {
      EXPECT_EQ(silences[i].line, line);
    }
  }
}

struct GapCase {
  const char* name;
  float threshold_seconds;
  std::string log;
  std::string report;
};

TEST(ScanLog, ReportsLinesAfterLongerGaps) {
  const std::string long_event = "EQP 10:01:00'000 MOTOR RUN " + std::string(200, 'x') + "\n";
  // A line is reported when its stamp lies more than the threshold after the one before. With the
  // partial time, "EQP 10:01" keeps 0 s and 500 ms from the line before, so its gap is 60 s, while
  // 10:01:00'400 then lies 100 ms earlier and is not reported. In the wrapped case 596:31:23'648
  // becomes INT32_MIN, yet the 32-bit difference to 596:32:00'000 is still 36352 ms, above 30 s.
  const GapCase cases[] = {
      {"an exact gap is not reported", 30,
       ev("10:00:00'000") + ev("10:00:30'000") + ev("10:01:00'001"), ev("10:01:00'001")},
      {"one tenth in single precision lies above 100 ms", 0.1f,
       ev("10:00:00'000") + ev("10:00:00'100") + ev("10:00:00'201"), ev("10:00:00'201")},
      {"threshold 0: rising stamps only", 0,
       ev("01:00:00'000") + ev("01:00:00'001") + ev("01:00:00'001") + ev("01:00:00'000") +
           ev("01:00:00'005"),
       ev("01:00:00'001") + ev("01:00:00'005")},
      {"the first line never", 0, ev("10:00:00'000"), ""},
      {"a start event never, and the next gap counts from it", 30,
       ev("10:00:00'000") + ev("10:05:00'000", "START") + ev("10:05:10'000") + ev("10:06:00'000"),
       ev("10:06:00'000")},
      {"STARTED is no start event", 30, ev("10:00:00'000") + ev("10:05:00'000", "STARTED"),
       ev("10:05:00'000", "STARTED")},
      {"start is case-sensitive", 30, ev("10:00:00'000") + ev("10:05:00'000", "start"),
       ev("10:05:00'000", "start")},
      {"nothing after a midnight stamp", 30,
       ev("00:00:00'000") + ev("05:00:00'000") + ev("06:00:00'000"), ev("06:00:00'000")},
      {"a negative gap never", 30, ev("10:00:00'000") + ev("09:00:00'000") + ev("09:00:40'000"),
       ev("09:00:40'000")},
      {"blank lines carry the stamp before them", 30,
       ev("10:00:00'000") + "\n" + "   \n" + ev("10:00:45'000"), ev("10:00:45'000")},
      {"a line without a time carries it too", 30,
       ev("10:00:00'000") + "-- operator note --\n" + ev("10:00:20'000") + ev("10:00:55'000"),
       ev("10:00:55'000")},
      {"a partial time mixes with the fields before", 30,
       ev("10:00:00'500") + "EQP 10:01\n" + ev("10:01:00'400"), "EQP 10:01\n"},
      {"a long line is written whole", 30, ev("10:00:00'000") + long_event + ev("10:02:00'000"),
       long_event + ev("10:02:00'000")},
      {"a last line without a line feed", 30, ev("10:00:00'000") + "EQP 10:02:00'000 MOTOR RUN OK",
       "EQP 10:02:00'000 MOTOR RUN OK"},
      {"CR LF lines come out with a line feed only", 30,
       "EQP 10:00:00'000 A RUN B\r\nEQP 10:01:00'000 A RUN B\r\n", "EQP 10:01:00'000 A RUN B\n"},
      {"wrapped stamps still give a positive gap", 30,
       ev("596:31:23'000") + ev("596:31:23'648") + ev("596:32:00'000"), ev("596:32:00'000")},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // At 7 bytes no event line fits the buffer, so the reported text has to be put together from
    // several reads; the default size takes the short lines whole.
    for (size_t buffer_size : {size_t{7}, LogReader::kDefaultBufferSize}) {
      MemorySource source(c.log);
      ScanResult result = scan_of(&source, c.threshold_seconds, buffer_size);
      EXPECT_TRUE(result.complete);
      EXPECT_EQ(result.report, c.report) << "buffer " << buffer_size;

      // Watched for the timeline, the scan reports the same, and the
      // timeline's silences are the reported lines.
      DayTimeline timeline;
      // The source can serve a second scan because scan_of() makes a new LogReader, which starts
      // again at the beginning of the log.
      ScanResult watched = scan_of(&source, c.threshold_seconds, buffer_size, &timeline);
      EXPECT_TRUE(watched.complete);
      EXPECT_EQ(watched.report, c.report) << "buffer " << buffer_size;
      expect_silences_of(timeline, c.report);
    }
  }
}

TEST(ScanLog, TellsTheTimelineOfEveryLine) {
  const std::string long_event = "EQP 10:06:00'000 MOTOR RUN " + std::string(300, 'x') + "\n";
  // Nine lines: 10:00, three that do not hold a whole time, 25:00, 10:05:00, the start event at
  // 10:05:40, the long line at 10:06:00 and 10:06:10.
  const std::string log = ev("10:00:00'000") + "\n" + "-- operator note --\n" + "EQP 10:01\n" +
                          ev("25:00:00'000") + ev("10:05:00'000") + ev("10:05:40'000", "START") +
                          long_event + "EQP 10:06:10'000";
  for (size_t buffer_size : {size_t{16}, LogReader::kDefaultBufferSize}) {
    SCOPED_TRACE(buffer_size);
    MemorySource source(log);
    DayTimeline timeline;
    ScanResult result = scan_of(&source, 10, buffer_size, &timeline);
    ASSERT_TRUE(result.complete);
    EXPECT_EQ(timeline.lines_read(), 9u);
    // The blank line, the note and the line with only hours and minutes.
    EXPECT_EQ(timeline.lines_without_time(), 3u);
    EXPECT_EQ(timeline.lines_outside_day(), 1u);
    std::vector<std::pair<size_t, uint64_t>> minutes;
    const auto per_minute = timeline.lines_per_minute();
    for (size_t minute = 0; minute < kMinutesPerDay; ++minute) {
      if (per_minute[minute] != 0) minutes.emplace_back(minute, per_minute[minute]);
    }
    // Minutes count from midnight, so 10:05 is 605. These five lines, the three without a time and
    // the one outside the day add up to the nine read. "EQP 10:01" is not counted under minute
    // 601, although its stamp is used for a silence.
    EXPECT_EQ(minutes, (std::vector<std::pair<size_t, uint64_t>>{{600, 1}, {605, 2}, {606, 2}}));

    // The silences the scan reported: before "EQP 10:01", before the 25th
    // hour and before the long line; not before the start event, nor before
    // 10:05, which comes earlier than 25:00, nor before the last line, 10 s
    // after the long one.
    std::vector<Silence> silences = timeline.longest_silences();
    std::sort(silences.begin(), silences.end(),
              [](const Silence& a, const Silence& b) { return a.line_number < b.line_number; });
    ASSERT_EQ(silences.size(), 3u);
    EXPECT_EQ(silences[0].line_number, 4u);
    EXPECT_EQ(silences[0].start_ms, 10 * 3600000);
    EXPECT_EQ(silences[0].end_ms, 10 * 3600000 + 60000);
    EXPECT_EQ(silences[0].line, "EQP 10:01");
    EXPECT_EQ(silences[1].line_number, 5u);
    EXPECT_EQ(silences[1].end_ms, 25 * 3600000);
    EXPECT_FALSE(silences[1].is_within_day());
    EXPECT_EQ(silences[2].line_number, 8u);
    // The silence starts at 10:05:40, the stamp of the start event: that line is not reported
    // itself, but the next gap is measured from it.
    EXPECT_EQ(silences[2].start_ms, 10 * 3600000 + 5 * 60000 + 40000);
    EXPECT_EQ(silences[2].length_ms, 20000);
    EXPECT_TRUE(silences[2].line_cut);
    EXPECT_EQ(long_event.substr(0, silences[2].line.size()), silences[2].line);
    expect_silences_of(timeline, result.report);
  }
}

TEST(ScanLog, ReportsAReadErrorAndKeepsOnlyWholeLines) {
  const std::string log =
      ev("10:00:00'000") + ev("10:01:00'000") + ev("10:02:00'000") + ev("10:03:00'000");
  // The stamps all have the same width, so this one length holds for the four lines and gives the
  // offset of any of them.
  const size_t line = ev("10:00:00'000").size();
  for (size_t buffer_size : {size_t{5}, size_t{64}}) {
    SCOPED_TRACE(buffer_size);
    MemorySource source(log);
    // The failure begins four bytes before the end of the third line, which therefore cannot be
    // read whole.
    source.fail_from(3 * line - 4);
    ScanResult result = scan_of(&source, 30, buffer_size);
    EXPECT_FALSE(result.complete);
    // Of the two whole lines only the second follows a gap. Whether it got into the report before
    // the failure is left open, but a part of it must not be there.
    EXPECT_EQ(result.report, ev("10:01:00'000").substr(0, result.report.size()));
    EXPECT_TRUE(result.report.empty() || result.report == ev("10:01:00'000"));
  }
}

TEST(ScanLog, ReadsWhatALogCutAheadOfTheReaderHoldsAndFailsOneCutBehindIt) {
  // Cut ahead of what was read (inside the third line, inside the long line):
  // the report holds what the file still had, as for a log still being
  // written. Cut below what was read: a read error, the whole lines before
  // it stand.
  const std::string long_event = "EQP 10:02:00'000 MOTOR RUN " + std::string(300, 'x') + "\n";
  const std::string log = ev("10:00:00'000") + ev("10:01:00'000") + long_event +
                          ev("10:03:00'000") + ev("10:04:00'000");
  const size_t two_lines = 2 * ev("10:00:00'000").size();
  const struct {
    size_t cut_to;
    bool complete;
    std::string report;
  } cuts[] = {
      {two_lines + 10, true, ev("10:01:00'000") + "EQP 10:02:"},
      {two_lines + 100, true, ev("10:01:00'000") + long_event.substr(0, 100)},
      {two_lines, false, ev("10:01:00'000")},
      {0, false, ev("10:01:00'000")},
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.cut_to);
    MemorySource source(log);
    source.limit_reads_to(two_lines + 1);  // the long line is reached in a later read
    source.cut_after(1, cut.cut_to);
    ScanResult result = scan_of(&source, 30, 64);
    EXPECT_EQ(result.complete, cut.complete);
    EXPECT_EQ(result.report, cut.report);
  }
}

/// A log cut to nothing just before the reader reads a line again to copy
/// it into the report.
class CutBeforeReadBack : public LogSource {
 public:
  explicit CutBeforeReadBack(std::string bytes) : file_(std::move(bytes)) {}
  int64_t read_at(uint64_t offset, char* buffer, size_t size) override {
    // A read that starts below the furthest start so far means the reader is going back. The cut
    // comes before the read is passed on, so this very read already finds the log empty.
    if (offset < read_up_to_) file_.cut_after(0, 0);
    read_up_to_ = std::max<uint64_t>(read_up_to_, offset);
    return file_.read_at(offset, buffer, size);
  }

 private:
  MemorySource file_;
  // The highest offset at which a read started, not where it ended; reads that move forward leave
  // the log whole.
  uint64_t read_up_to_ = 0;
};

TEST(ScanLog, WritesNothingOfALongLineThatIsGoneWhenItIsReadAgain) {
  // The line is far longer than the buffer of 256, so its start is gone from the buffer by the
  // time it is reported and must be read from the source again.
  const std::string long_event = "EQP 10:05:00'000 MOTOR RUN " + std::string(3000, 'x') + "\n";
  for (bool show_gap : {false, true}) {
    SCOPED_TRACE(show_gap);
    CutBeforeReadBack source(ev("10:00:00'000") + ev("10:01:00'000") + long_event +
                             ev("10:06:00'000"));
    LogReader reader(&source, 256);
    std::string written;
    bool complete;
    {
      // The buffer is declared inside the block so that it is destroyed, and has handed on the
      // text it still held, before `written` is checked.
      ReportBuffer report([&](std::string_view text) {
        written += text;
        return true;
      });
      TextReport text(&report);
      GapPrefixReport gap(&report);
      ScanState state;
      complete = scan_log(&reader, GapRule(30), &state,
                          show_gap ? static_cast<SilenceOutput*>(&gap) : &text);
      // The gap is written ahead of its line, so when copying the line fails, its prefix already
      // stands in the buffer. It has to be dropped before the buffer is destroyed and passes its
      // text on.
      if (!complete) report.drop_unfinished_line();
    }
    EXPECT_FALSE(complete);
    EXPECT_EQ(written, (show_gap ? "+1m00.000s\t" : "") + ev("10:01:00'000"))
        << "no part of the long line, nor the gap before it";
  }
}

TEST(ScanLog, StopsAtOnceWhenTheReportCannotBeWritten) {
  // Every line is reported: a report larger than the buffer hands blocks on
  // while the log is still being read.
  std::string log;
  for (int i = 0; i < 20000; ++i) {
    // A time such as 05:33:19'000, the last one made here, takes 12 characters and the closing
    // NUL.
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d'000", i / 3600, i / 60 % 60, i % 60);
    log += ev(time);
  }
  MemorySource source(log);
  LogReader reader(&source, 4096);
  int blocks = 0;
  // The first block is accepted, the second refused.
  ReportBuffer report([&](std::string_view) { return ++blocks < 2; });
  TextReport text(&report);
  ScanState state;
  // The result tells whether the log could be read, not whether the report could be written; the
  // failed write shows in report.failed().
  EXPECT_TRUE(scan_log(&reader, GapRule(0.5f), &state, &text));
  EXPECT_TRUE(report.failed());
  EXPECT_EQ(blocks, 2) << "no block is handed on after one failed";
  Piece piece;
  // The same reader still has a line to give, so the scan left the rest of the log unread.
  EXPECT_TRUE(read_piece(&reader, &piece)) << "the scan went on after the failure";
  // A flush after the failure must not offer the remaining text to the sink again.
  report.flush();
  EXPECT_EQ(blocks, 2);
}

/// What an output or observer was handed, written out.
struct Record {
  std::vector<std::string> silences;
  std::vector<std::string> lines;
  std::vector<int32_t> planned_parts;  ///< each written silence's planned_ms
};

/// Writes down every silence it is handed; fails the write numbered
/// `fail_at` (from 1), if any.
class RecordingOutput final : public SilenceOutput {
 public:
  // With `fail_at` 0 no write fails, because the count it is compared with is at least 1. The
  // record is not owned and must outlive the output.
  explicit RecordingOutput(Record* record, size_t fail_at = 0)
      : record_(record), fail_at_(fail_at) {}
  bool write(const ReportedSilence& s) override {
    std::string line;
    // The line comes in parts, as it may be longer than the reader's buffer, so they are joined
    // before anything is compared.
    EXPECT_TRUE(s.copy_line([&line](std::string_view part) { line += part; }));
    EXPECT_EQ(line.substr(0, s.line_start().size()), s.line_start());
    // The format is number, start..end, gap, unit word and line, as in "3 36000000..36060000 60000
    // MOTOR EQP 10:01\n".
    record_->silences.push_back(std::to_string(s.line_number) + " " + std::to_string(s.start_ms) +
                                ".." + std::to_string(s.end_ms) + " " + std::to_string(s.gap_ms) +
                                " " + std::string(s.entry->unit_word.view()) + " " + line);
    record_->planned_parts.push_back(s.planned_ms);
    // The silence is recorded before the result is decided, so the write that fails is in the
    // record too: `fail_at` 3 leaves three silences.
    return record_->silences.size() != fail_at_;
  }

 private:
  Record* record_;
  size_t fail_at_;
};

/// Writes down every line it sees, and every silence.
class RecordingObserver final : public ScanObserver {
 public:
  explicit RecordingObserver(Record* record) : record_(record) {}
  void line_seen(int32_t stamp_ms, bool held_time, const LogEntry& entry) override {
    // Lines and silences go into one list, so that the order in which the scan reports them can be
    // checked as well.
    record_->lines.push_back(std::to_string(stamp_ms) + (held_time ? " held " : " carried ") +
                             std::string(entry.unit_word.view()));
  }
  void silence_reported(const ReportedSilence& s) override {
    record_->lines.push_back("silence " + std::to_string(s.line_number));
  }
  void planned_silence(const ReportedSilence& s) override {
    record_->lines.push_back("planned " + std::to_string(s.line_number) + " " +
                             std::to_string(s.planned_ms));
  }

 private:
  Record* record_;
};

constexpr int32_t kHourMs = 3600000;

TEST(ScanLog, HandsEachSilenceAndLineOnWithWhatTheyNeed) {
  const std::string long_event = "EQP 10:06:00'000 PUMP RUN " + std::string(300, 'x') + "\n";
  const std::string log = ev("10:00:00'000") + "-- note --\n" + "EQP 10:01\n" +
                          ev("10:05:00'000", "START") + long_event + "EQP 10:06:40'000";
  const std::vector<std::string> silences = {
      "3 36000000..36060000 60000 MOTOR EQP 10:01\n",
      "5 36300000..36360000 60000 PUMP " + long_event,
      "6 36360000..36400000 40000 PUMP EQP 10:06:40'000",
  };
  // A line is seen before the silence that ends at it is told. The note is carried with the stamp
  // 36000000 of the line before.
  const std::vector<std::string> lines = {
      "36000000 held MOTOR", "36000000 carried MOTOR", "36060000 carried MOTOR",
      "silence 3",           "36300000 held MOTOR",    "36360000 held PUMP",
      "silence 5",           "36400000 held PUMP",     "silence 6"};
  for (size_t buffer_size : {size_t{16}, LogReader::kDefaultBufferSize}) {
    SCOPED_TRACE(buffer_size);
    MemorySource source(log);
    LogReader reader(&source, buffer_size);
    Record record;
    RecordingOutput output(&record);
    RecordingObserver observer(&record);
    ScanState state;
    ASSERT_TRUE(scan_log(&reader, GapRule(30), &state, &output, &observer));
    EXPECT_EQ(record.silences, silences);
    EXPECT_EQ(record.lines, lines);
    EXPECT_EQ(state.lines_scanned, 6u);
    EXPECT_EQ(state.previous_stamp_ms, 10 * kHourMs + 6 * 60000 + 40000);
  }
}

TEST(ScanLog, StopsAtTheOutputThatFails) {
  std::string log;
  for (int minute = 10; minute < 20; ++minute)
    log += ev("10:" + std::to_string(minute) + ":00'000");
  MemorySource source(log);
  LogReader reader(&source);
  Record record;
  RecordingOutput output(&record, 3);
  ScanState state;
  // A failing output stops the scan, but the log was read without error, so the result is still
  // true.
  EXPECT_TRUE(scan_log(&reader, GapRule(30), &state, &output));
  EXPECT_EQ(record.silences.size(), 3u);
  EXPECT_EQ(state.lines_scanned, 4u) << "the line whose write failed is the last scanned";
}

TEST(ScanLog, GoesOnFromTheStateItLeft) {
  // A day read in two parts, as a log that is still being written: the
  // second scan takes the state the first left, and reports what one scan
  // of the whole would.
  const std::string first = ev("10:00:00'000") + ev("10:01:00'000") + "-- note --\n";
  const std::string second = ev("10:02:00'000", "START") + ev("10:03:00'000") + ev("10:03:10'000");
  Record whole;
  {
    MemorySource source(first + second);
    LogReader reader(&source);
    RecordingOutput output(&whole);
    ScanState state;
    ASSERT_TRUE(scan_log(&reader, GapRule(30), &state, &output));
  }
  Record parts;
  RecordingOutput output(&parts);
  // State and output stand outside the blocks and serve both scans, while each part gets its own
  // source and reader.
  ScanState state;
  {
    MemorySource source(first);
    LogReader reader(&source);
    ASSERT_TRUE(scan_log(&reader, GapRule(30), &state, &output));
  }
  EXPECT_EQ(state.lines_scanned, 3u);
  EXPECT_TRUE(state.entry.held_time());
  // The note carries the stamp 10:01 but holds no time, so the last held stamp is still that of
  // the line before it.
  EXPECT_EQ(state.entry.last_held_stamp_ms(), 10 * kHourMs + 60000);
  {
    MemorySource source(second);
    LogReader reader(&source);
    ASSERT_TRUE(scan_log(&reader, GapRule(30), &state, &output));
  }
  EXPECT_EQ(parts.silences, whole.silences);
  EXPECT_EQ(state.lines_scanned, 6u);
  EXPECT_EQ(state.entry.last_held_stamp_ms(), 10 * kHourMs + 3 * 60000 + 10000);
}

TEST(ScanLog, MeasuresTheFirstLineFromACarriedStamp) {
  // The day before ended at 23:59:00; the new day's first line, 100 s later,
  // is measured from it, and its line numbers start again.
  ScanState state;
  // Stamps of the day before are taken 24 hours back, which makes 23:59 the stamp -60000. The
  // first line, at 40000, then ends a silence of 100000 ms.
  state.previous_stamp_ms = 23 * kHourMs + 59 * 60000 - 24 * kHourMs;
  state.lines_scanned = 0;
  MemorySource source(ev("00:00:40'000") + ev("00:00:50'000"));
  LogReader reader(&source);
  Record record;
  RecordingOutput output(&record);
  ASSERT_TRUE(scan_log(&reader, GapRule(30), &state, &output));
  EXPECT_EQ(record.silences,
            std::vector<std::string>{"1 -60000..40000 100000 MOTOR " + ev("00:00:40'000")});
}

TEST(ScanLog, TellsWhetherAnyLineHeldATime) {
  // The last line supplies hour and minute only, which does not count as holding a time.
  MemorySource source("-- note --\n\nEQP 10:01\n");
  LogReader reader(&source);
  Record record;
  RecordingOutput output(&record);
  ScanState state;
  ASSERT_TRUE(scan_log(&reader, GapRule(30), &state, &output));
  EXPECT_FALSE(state.entry.held_time());
  EXPECT_EQ(state.lines_scanned, 3u);
  // The stamp before 10:01 is 0, as no field had been supplied yet, and no gap is measured from a
  // stamp of 0.
  EXPECT_TRUE(record.silences.empty());
}

TEST(ScanLog, MeasuresOnlyTheUnplannedPartOfASilence) {
  // Planned: 10:10 to 10:20, and the last minute before midnight.
  constexpr int32_t kMinuteMs = 60000;
  // The second stretch is negative because it belongs to the day before, on the same scale as the
  // carried stamp of -120000 below.
  const StretchesPlanned planned(
      {{10 * kHourMs + 10 * kMinuteMs, 10 * kHourMs + 20 * kMinuteMs}, {-kMinuteMs, 0}});
  // At threshold 120 s, from the stamp 23:58 carried from the day before:
  //   00:01  3 minutes, 1 of it planned: 2 unplanned, not above: planned;
  //   10:00  10 hours less a minute, none planned: reported;
  //   10:09  9 minutes: reported;
  //   10:22  13 minutes, 10 of them planned: 3 unplanned, reported;
  //   10:24  exactly 120 s, and 10:25 60 s: no silence.
  const std::string log = ev("00:01:00'000") + ev("10:00:00'000") + ev("10:09:00'000") +
                          ev("10:22:00'000") + ev("10:24:00'000") + ev("10:25:00'000");
  ScanState state;
  state.previous_stamp_ms = 23 * kHourMs + 58 * kMinuteMs - 24 * kHourMs;
  MemorySource source(log);
  LogReader reader(&source);
  Record record;
  RecordingOutput output(&record);
  RecordingObserver observer(&record);
  ASSERT_TRUE(scan_log(&reader, GapRule(120, &planned), &state, &output, &observer));
  // The gap stays the whole silence even where a part was planned: 10:22 shows 780000 ms, of which
  // only 180000 were unplanned and compared with the threshold.
  EXPECT_EQ(record.silences, (std::vector<std::string>{
                                 "2 60000..36000000 35940000 MOTOR " + ev("10:00:00'000"),
                                 "3 36000000..36540000 540000 MOTOR " + ev("10:09:00'000"),
                                 "4 36540000..37320000 780000 MOTOR " + ev("10:22:00'000"),
                             }));
  // The observer's record also has an entry for each line seen; those begin with a stamp, so the
  // two prefixes pick out the silences.
  std::vector<std::string> told;
  for (const std::string& line : record.lines)
    if (line.rfind("planned", 0) == 0 || line.rfind("silence", 0) == 0) told.push_back(line);
  // The silence before 00:01 exceeds the threshold only with its planned minute, so the observer
  // is told of it and the output is not.
  EXPECT_EQ(told,
            (std::vector<std::string>{"planned 1 60000", "silence 2", "silence 3", "silence 4"}));
  EXPECT_EQ(record.planned_parts, (std::vector<int32_t>{0, 0, 10 * kMinuteMs}));

  // The text report's own loop applies the same rule; a threshold equal to
  // the unplanned part reports nothing.
  for (const auto& [threshold, report] : std::vector<std::pair<float, std::string>>{
           {120, ev("10:00:00'000") + ev("10:09:00'000") + ev("10:22:00'000")},
           {180, ev("10:00:00'000") + ev("10:09:00'000")}}) {
    SCOPED_TRACE(threshold);
    MemorySource again(log);
    LogReader text_reader(&again);
    std::string out;
    {
      ReportBuffer buffer([&out](std::string_view text) {
        out += text;
        return true;
      });
      TextReport text(&buffer);
      ScanState fresh;
      // The first scan moved `state` on to 10:25, so this one needs a new state with the carried
      // stamp set again.
      fresh.previous_stamp_ms = 23 * kHourMs + 58 * kMinuteMs - 24 * kHourMs;
      ASSERT_TRUE(scan_log(&text_reader, GapRule(threshold, &planned), &fresh, &text));
    }
    EXPECT_EQ(out, report);
  }
}

}  // namespace
