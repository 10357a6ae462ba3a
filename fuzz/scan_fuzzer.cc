// Copyright 2026 The gap_report authors.
//
// Fuzzes the log reader, the line parser and the gap scan against a plain
// rendering of the same rule that splits the log in memory, one line at a
// time, with no reader and no buffer boundaries. The scan also runs once on
// the log read as a stream that cannot go back (a pipe), with the silences
// written before the lines; and once for the timeline, which it and its page
// are checked against the lines and the report. With --per-unit's rule the
// scan is held to a line-by-line rendering of that rule, and on a log whose
// lines all come from one unit, to the plain rule.
//
// The input is a 6-byte header and the log:
//   byte 0, 1  the reader's buffer size: 2 + byte0 % 64 while bit 7 of byte 1
//              is clear, 2 + ((byte1 & 0x0f) << 8 | byte0) % 4095 otherwise
//   byte 2     bits 0-3: the threshold (kThresholds); bits 4-6: how many times
//              the log after its first two lines is repeated (kRepeats); bit 7:
//              also scan once through a source that fails
//   byte 3     bits 0-1: how the source shortens its reads (ReadMode);
//              bits 2-7, plus 1: the first read that fails, when bit 7 of
//              byte 2 is set
//   byte 4, 5  the seed of the short reads
// With a failing source the report must be the start of the full one; set
// GAP_REPORT_FUZZ_WHOLE_LINES_ON_ERROR=1 to also hold it to whole lines.
// Missing header bytes count as zero. An ASCII header such as "A00000" reads
// as a 3-byte buffer, threshold 0, the log once, whole reads; "A00100" the
// same with short reads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "outputs/gap_prefix_report.h"
#include "outputs/number_text.h"
#include "page/day_timeline.h"
#include "page/timeline_observer.h"
#include "page/timeline_page.h"
#include "scan/carried_entry.h"
#include "scan/gap_rule.h"
#include "scan/kernels/kernels.h"
#include "scan/log_reader.h"
#include "scan/log_scan.h"
#include "scan/per_unit_state.h"
#include "scan/report_buffer.h"
#include "scan/stream_source.h"
#include "scan/text_report.h"
#include "scan/usual_line.h"

const char kFuzzTargetName[] = "scan_fuzzer";

namespace {

constexpr size_t kHeaderSize = 6;
constexpr char kCtrlZ = 26;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// Thresholds in seconds. The scan takes any float, not only those the
/// dialogue accepts.
const float kThresholds[16] = {0.0f,    0.1f,     1.0f,  30.0f, 0.001f, 0.5f,  2.5f,      60.0f,
                               3600.0f, 86400.0f, -1.0f, -0.0f, 1e-45f, 1e30f, kInfinity, kNaN};

/// Mostly once; now and then enough copies to pass the report's 64 KiB block
/// or to make one line longer than the 64 KiB a long line is copied in.
const int kRepeats[8] = {1, 1, 2, 1, 1, 1, 3, 40};

enum class ReadMode { kWhole = 0, kShort = 1, kOneByte = 2, kShortSmall = 3 };

/// The harness's own loops run for every byte of every input; left out of the
/// coverage, they cost less and do not steer the fuzzer.
#define HARNESS_ONLY __attribute__((no_sanitize("coverage")))

/// Deterministic pseudo-random numbers for the short reads.
class SplitMix {
 public:
  explicit SplitMix(uint64_t seed) : state_(seed) {}
  HARNESS_ONLY uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

/// The log held in memory, read back in short reads at any offset, and
/// failing from a chosen read on if asked to.
class MemorySource : public LogSource {
 public:
  MemorySource(std::string_view bytes, ReadMode mode, uint64_t seed, int fail_from)
      : bytes_(bytes), mode_(mode), random_(seed), fail_from_(fail_from) {}

  HARNESS_ONLY int64_t read_at(uint64_t offset, char* buffer, size_t size) override {
    // A read of nothing would answer 0, which the reader takes for the end.
    check(size > 0, "read_at asked for 0 bytes");
    ++reads_;
    if (fail_from_ > 0 && reads_ >= fail_from_) {
      failed_ = true;
      return -1;
    }
    if (offset >= bytes_.size()) return 0;
    size_t n = std::min<uint64_t>(size, bytes_.size() - offset);
    switch (mode_) {
      case ReadMode::kWhole:
        break;
      case ReadMode::kShort:
        n = 1 + random_.next() % n;
        break;
      case ReadMode::kOneByte:
        n = 1;
        break;
      case ReadMode::kShortSmall:
        n = std::min<size_t>(n, 1 + random_.next() % 8);
        break;
    }
    std::memcpy(buffer, bytes_.data() + offset, n);
    return static_cast<int64_t>(n);
  }

  /// A read has answered -1.
  bool failed() const { return failed_; }

 private:
  std::string_view bytes_;
  ReadMode mode_;
  SplitMix random_;
  int fail_from_;
  int reads_ = 0;
  bool failed_ = false;
};

/// A source's bytes read once, in order, in the source's own short reads: a
/// pipe.
class SourceStream : public ByteStream {
 public:
  explicit SourceStream(LogSource* source) : source_(source) {}
  HARNESS_ONLY int64_t read(char* buffer, size_t size) override {
    int64_t got = source_->read_at(next_, buffer, size);
    if (got > 0) next_ += static_cast<uint64_t>(got);
    return got;
  }

 private:
  LogSource* source_;
  uint64_t next_ = 0;
};

/// A spool held in memory.
class MemorySpool : public Spool {
 public:
  HARNESS_ONLY bool append(const char* bytes, size_t size) override {
    kept_.append(bytes, size);
    return true;
  }
  HARNESS_ONLY int64_t read_at(uint64_t offset, char* buffer, size_t size) override {
    if (offset >= kept_.size()) return 0;
    size_t n = std::min<uint64_t>(size, kept_.size() - offset);
    std::memcpy(buffer, kept_.data() + offset, n);
    return static_cast<int64_t>(n);
  }
  void clear() override { kept_.clear(); }

 private:
  std::string kept_;
};

/// The raw bytes cut at the first Ctrl-Z.
std::string_view cut_at_ctrl_z(std::string_view raw) {
  return raw.substr(0, std::min(raw.find(kCtrlZ), raw.size()));
}

/// What a text-mode read of the raw bytes gives: cut at the first Ctrl-Z, each
/// carriage return right before a line feed left out.
HARNESS_ONLY std::string text_mode_view(std::string_view raw) {
  std::string_view cut = cut_at_ctrl_z(raw);
  std::string text;
  text.reserve(cut.size());
  for (size_t i = 0; i < cut.size(); ++i) {
    if (cut[i] == '\r' && i + 1 < cut.size() && cut[i + 1] == '\n') continue;
    text.push_back(cut[i]);
  }
  return text;
}

/// Lines up to and including their line feed; the last may have none.
HARNESS_ONLY std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t lf = text.find('\n');
    size_t size = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return lines;
}

bool same_entry(const LogEntry& a, const LogEntry& b) {
  return a.first_word.view() == b.first_word.view() && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second && a.millisecond == b.millisecond &&
         a.unit_word.view() == b.unit_word.view() && a.event_word.view() == b.event_word.view() &&
         a.status_word.view() == b.status_word.view();
}

/// The gap rule, line by line over the text held in memory: a line is
/// reported when the stamp before it is not 0, its second word after the
/// time is not "START" and it comes more than the threshold after that stamp, the
/// difference taken in 32 bits.
///
/// With `per_unit`, --per-unit's rule: the stamp before a line is that of the
/// last line of its unit. A line that holds the whole time is of the unit of
/// its first word after the time, cut to 7 bytes, "" without one; one that
/// does not is of the line before's unit. The units after the first 4,096
/// count as one. `units` is set to how many were told apart.
std::string expected_report(const std::vector<std::string_view>& lines, float threshold_seconds,
                            bool show_gap = false, size_t* reported = nullptr,
                            bool per_unit = false, size_t* units = nullptr) {
  std::string report;
  size_t count = 0;
  LogEntry entry;
  std::map<std::string, int32_t> last_stamps;  // of the one unit "" without `per_unit`
  std::string unit;
  const std::string other_units = "(other units)";  // longer than a unit word
  for (std::string_view line : lines) {
    const bool held_time = kernels::active_kernel().for_tests.parse_line(line, &entry);
    if (per_unit && held_time) {
      LogEntry alone;  // a new entry keeps no earlier line's word
      kernels::active_kernel().for_tests.parse_line(line, &alone);
      unit = std::string(alone.unit_word.view());
      if (last_stamps.count(unit) == 0 && last_stamps.size() >= UnitTable::kMaxUnits)
        unit = other_units;
    }
    const int32_t stamp = stamp_of(entry);
    int32_t& last_stamp = last_stamps.try_emplace(unit, 0).first->second;
    const int32_t previous = last_stamp;
    last_stamp = stamp;
    const int32_t gap =
        static_cast<int32_t>(static_cast<uint32_t>(stamp) - static_cast<uint32_t>(previous));
    if (previous != 0 && entry.event_word.view() != "START" &&
        static_cast<double>(gap) > static_cast<double>(threshold_seconds) * 1000.0) {
      if (show_gap) report += format_gap(gap) + "\t";
      report += line;
      // --gap ends the log's last line, which may have no line feed.
      if (show_gap && (line.empty() || line.back() != '\n')) report += '\n';
      ++count;
    }
  }
  if (reported != nullptr) *reported = count;
  if (units != nullptr) *units = last_stamps.size();
  return report;
}

/// The kernels this processor can run; the last is the plainest.
const std::vector<const kernels::Kernel*>& supported_kernels() {
  static const std::vector<const kernels::Kernel*> supported = [] {
    std::vector<const kernels::Kernel*> all;
    for (const kernels::Kernel* kernel : kernels::all_kernels()) {
      if (kernels::is_supported(*kernel)) all.push_back(kernel);
    }
    return all;
  }();
  return supported;
}

/// Reads the log piece by piece through `kernel` and checks each piece
/// against the line it stands for: its place and size in the raw bytes, its
/// text as copied out and the entry parsed from it, which the plainest kernel
/// must parse the same.
void check_pieces(std::string_view raw, const std::vector<std::string_view>& lines,
                  MemorySource* source, size_t buffer_size, const kernels::Kernel& kernel) {
  const kernels::Kernel& plainest = *supported_kernels().back();
  std::string_view cut = cut_at_ctrl_z(raw);
  LogReader log(source, buffer_size, &kernel);
  CarriedEntry streamed;
  LogEntry expected;
  uint64_t offset = 0;
  size_t count = 0;
  Piece piece;
  while (kernel.for_tests.next_piece(&log, &piece)) {
    check(count < lines.size(), "more pieces than lines");
    check(piece.offset == offset, "a piece does not start where the one before ended");
    check(!piece.whole || piece.ended, "a whole piece has not ended");
    kernel.for_tests.parse_piece(&log, &piece, &streamed);
    check(!log.failed(), "read error while parsing");
    check(piece.ended, "a parsed piece has not ended");
    check(piece.size > 0 && piece.offset + piece.size <= cut.size(),
          "a piece reaches past the end of the log");
    bool crlf = piece.size >= 2 && cut.substr(piece.offset + piece.size - 2, 2) == "\r\n";
    check(piece.ends_in_crlf == crlf, "ends_in_crlf does not match the raw bytes");

    kernel.for_tests.parse_line(lines[count], &expected);
    LogEntry plain = expected;
    plainest.for_tests.parse_line(lines[count], &plain);
    check(same_entry(expected, plain), "the kernel parses a line otherwise than the plainest");
    check(streamed.stamp_ms() == stamp_of(expected),
          "the streamed stamp differs from the in-memory one");
    check(same_entry(streamed.get(), expected),
          "the streamed parse differs from the in-memory one");

    std::string text;
    check(log.copy(piece, [&text](std::string_view part) { text += part; }), "copy failed");
    check(text == lines[count], "a copied piece differs from its line");
    if (piece.whole) {
      check(piece.size <= buffer_size, "a whole piece is larger than the buffer");
      check(piece.text == lines[count], "a whole piece's text differs from its line");
    }

    offset += piece.size;
    ++count;
  }
  check(!log.failed(), "read error");
  check(count == lines.size(), "fewer pieces than lines");
  check(offset == cut.size(), "the pieces do not cover the log");
  check(!kernel.for_tests.next_piece(&log, &piece), "a piece after the end");
}

/// Whether a report cut short by a read error must end with a whole line.
/// Off unless GAP_REPORT_FUZZ_WHOLE_LINES_ON_ERROR is 1. A long line is copied
/// out of the file again, block by block, and a read that fails on the way
/// leaves the part before it in the report; a line longer than the report's
/// block has been handed to the sink in part by then.
bool whole_lines_on_error() {
  static const bool on = [] {
    const char* value = std::getenv("GAP_REPORT_FUZZ_WHOLE_LINES_ON_ERROR");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return on;
}

std::string report_of(LogSource* source, size_t buffer_size, float threshold_seconds,
                      bool* complete, const kernels::Kernel& kernel, bool show_gap = false,
                      DayTimeline* timeline = nullptr, PerUnitState* units = nullptr) {
  std::string output;
  LogReader log(source, buffer_size, &kernel);
  {
    ReportBuffer report([&output](std::string_view text) {
      output += text;
      return true;
    });
    std::optional<TimelineObserver> observer;
    if (timeline != nullptr) observer.emplace(timeline);
    ScanObserver* watching = observer ? &*observer : nullptr;
    const GapRule rule(threshold_seconds);
    ScanState state;
    state.units = units;
    if (show_gap) {
      GapPrefixReport gap_report(&report);
      *complete = kernel.scan_to_output(&log, rule, &state, &gap_report, watching);
    } else {
      TextReport text(&report);
      *complete = kernel.scan_to_text(&log, rule, &state, &text, watching);
    }
  }
  return output;
}

/// The same, the log read once as a stream that cannot go back (a pipe), the
/// silences written before the lines.
std::string scan_as_stream(std::string_view raw, ReadMode mode, uint64_t seed, size_t buffer_size,
                           float threshold_seconds, bool* complete, const kernels::Kernel& kernel,
                           PerUnitState* units = nullptr) {
  MemorySource source(raw, mode, seed, 0);
  SourceStream pipe(&source);
  MemorySpool spool;
  StreamSource stream(&pipe, &spool);
  return report_of(&stream, buffer_size, threshold_seconds, complete, kernel, true, nullptr, units);
}

/// Checks the timeline of a whole scan against the lines and the report, and
/// the page made of it for markup or bytes that do not belong there.
void check_timeline(const DayTimeline& timeline, size_t line_count, size_t reported) {
  check(timeline.lines_read() == line_count, "the timeline counted other lines than were read");
  const auto minutes = timeline.lines_per_minute();
  uint64_t sum = timeline.lines_without_time() + timeline.lines_outside_day();
  for (uint64_t count : minutes)
    sum += count;
  check(sum == line_count, "the timeline's counts do not add up to the lines read");
  check(timeline.silence_count() == reported, "the timeline's silences are not the reported lines");
  const std::vector<Silence> silences = timeline.longest_silences();
  check(silences.size() == std::min<size_t>(reported, DayTimeline::kMaxSilences),
        "the timeline kept other than the longest thousand");
  for (size_t i = 1; i < silences.size(); ++i)
    check(silences[i - 1].length_ms >= silences[i].length_ms, "silences out of order");

  std::string page;
  write_timeline_page({"log", "day", 1}, timeline,
                      [&page](std::string_view text) { page += text; });
  size_t rows = 0;
  for (size_t at = page.find("<tr class=\"silence"); at != std::string::npos;
       at = page.find("<tr class=\"silence", at + 1))
    ++rows;
  check(rows == silences.size(), "the page lists other silences than were kept");
  for (char c : page)
    check(static_cast<unsigned char>(c) < 0x80 && (c >= ' ' || c == '\n' || c == '\t'),
          "the page holds a byte outside printable ASCII");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header, data, std::min(size, kHeaderSize));
  size_t header_size = std::min(size, kHeaderSize);
  std::string_view rest(reinterpret_cast<const char*>(data) + header_size, size - header_size);

  size_t buffer_size = (header[1] & 0x80) == 0
                           ? 2 + header[0] % 64
                           : 2 + (static_cast<size_t>(header[1] & 0x0f) << 8 | header[0]) % 4095;
  float threshold_seconds = kThresholds[header[2] & 0x0f];
  int repeats = kRepeats[(header[2] >> 4) & 0x07];
  bool with_failure = (header[2] & 0x80) != 0;
  auto mode = static_cast<ReadMode>(header[3] & 0x03);
  int fail_from = 1 + (header[3] >> 2);
  uint64_t seed = header[4] | static_cast<uint64_t>(header[5]) << 8;

  // The first two lines stay single, so that a long line made of repeats can
  // follow a line that is reported.
  size_t kept = 0;
  for (int line = 0; line < 2 && kept < rest.size(); ++line)
    kept = std::min(rest.find('\n', kept), rest.size() - 1) + 1;
  std::string raw(rest.substr(0, kept));
  std::string_view repeated = rest.substr(kept);
  raw.reserve(kept + repeated.size() * repeats);
  for (int i = 0; i < repeats; ++i)
    raw += repeated;

  const std::string text = text_mode_view(raw);
  const std::vector<std::string_view> lines = split_lines(text);
  size_t reported = 0;
  const std::string expected = expected_report(lines, threshold_seconds, false, &reported);
  size_t unit_reported = 0;
  size_t unit_count = 0;
  const std::string unit_expected =
      expected_report(lines, threshold_seconds, false, &unit_reported, true, &unit_count);
  // A log of one unit (or of none, with no line) is the plain rule's.
  if (unit_count <= 1) check(unit_expected == expected, "one unit's rule is not the plain rule");

  // Every kernel this processor has, on the same input: each is held to the
  // rule, and those cut short by a read error to each other.
  std::optional<std::string> failed_report;
  for (const kernels::Kernel* kernel_ptr : supported_kernels()) {
    const kernels::Kernel& kernel = *kernel_ptr;
    {
      MemorySource source(raw, mode, seed, 0);
      check_pieces(raw, lines, &source, buffer_size, kernel);
    }

    {
      MemorySource source(raw, mode, seed, 0);
      bool complete = false;
      std::string got = report_of(&source, buffer_size, threshold_seconds, &complete, kernel);
      check(complete, "scan_log reported a read error with none");
      // Each expected line is a whole line of the log, in order, so this also
      // holds every reported line to that.
      check(got == expected, "the report differs from the line-by-line rule");
    }

    {
      bool complete = false;
      std::string got =
          scan_as_stream(raw, mode, seed, buffer_size, threshold_seconds, &complete, kernel);
      check(complete, "scan_log reported a read error on a stream with none");
      check(got == expected_report(lines, threshold_seconds, true),
            "the report of a stream, with its gaps, differs from the line-by-line rule");
    }

    {
      MemorySource source(raw, mode, seed, 0);
      bool complete = false;
      DayTimeline timeline;
      std::string got =
          report_of(&source, buffer_size, threshold_seconds, &complete, kernel, false, &timeline);
      check(complete && got == expected, "watched for the timeline, the scan reports otherwise");
      check_timeline(timeline, lines.size(), reported);
    }

    {
      // --per-unit, and with the timeline's observer.
      MemorySource source(raw, mode, seed, 0);
      bool complete = false;
      DayTimeline timeline;
      PerUnitState units;
      std::string got = report_of(&source, buffer_size, threshold_seconds, &complete, kernel, false,
                                  &timeline, &units);
      check(complete, "the scan for each unit reported a read error with none");
      check(got == unit_expected, "the report for each unit differs from the line-by-line rule");
      if (unit_count <= 1) {
        check(got == expected, "the report for one unit differs from the plain rule's");
      }
      check(units.units().size() + (units.units().overflowed() ? 1 : 0) == unit_count,
            "the unit table told other units apart");
      check_timeline(timeline, lines.size(), unit_reported);
    }

    {
      // --per-unit on a stream, with its gaps.
      bool complete = false;
      PerUnitState units;
      std::string got = scan_as_stream(raw, mode, seed, buffer_size, threshold_seconds, &complete,
                                       kernel, &units);
      check(complete && got == expected_report(lines, threshold_seconds, true, nullptr, true),
            "the report for each unit of a stream, with its gaps, differs from the rule");
    }

    if (with_failure) {
      MemorySource source(raw, mode, seed, fail_from);
      bool complete = false;
      std::string got = report_of(&source, buffer_size, threshold_seconds, &complete, kernel);
      if (!failed_report) failed_report = got;
      check(got == *failed_report, "the kernels' reports before a read error differ");
      if (source.failed()) {
        check(!complete, "scan_log missed a read error");
        check(expected.compare(0, got.size(), got) == 0 && got.size() <= expected.size(),
              "the report before a read error is not the start of the full one");
        if (whole_lines_on_error()) {
          check(got.empty() || got.back() == '\n' || got.size() == expected.size(),
                "the report before a read error ends in part of a line");
        }
      } else {
        check(complete, "scan_log reported a read error with none");
        check(got == expected, "the report differs from the line-by-line rule");
      }
    }
  }
  return 0;
}
