// Copyright 2026 The gap_report authors.
//
// The picture of a day's log as one self-contained HTML page: a header with
// the figures, a timeline of the day with the lines per minute and the
// silences, and the table of the silences. The page loads nothing: no
// script, style sheet, font or image from anywhere.

#ifndef GAP_REPORT_PAGE_TIMELINE_PAGE_H_
#define GAP_REPORT_PAGE_TIMELINE_PAGE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "page/day_timeline.h"
#include "scan/per_unit_state.h"

class DayTimeline;
struct Silence;

/// What the page says of the run that it pictures.
/// With --per-unit, the lanes drawn under the day's activity: one for each
/// of the units with the most lines, at most kMaxUnitLanes, and one for the
/// rest together, "other".
struct UnitLanes {
  static constexpr size_t kMaxUnitLanes = 20;
  /// Each lane's name as shown ("(none)" for the unit "").
  std::vector<std::string> names;
  /// Whether each lane's name fills the bytes a unit word keeps: the unit's
  /// name may go on past them.
  std::vector<bool> cut;
  /// The lane of each unit, by its number; units past the end are in the
  /// last lane.
  std::vector<uint32_t> lane_of_unit;
  /// The units silent to the end of the log, each from its last line to the
  /// log's last, its `unit` set.
  std::vector<Silence> to_end;

  uint32_t lane_of(uint32_t unit) const {
    return unit < lane_of_unit.size() ? lane_of_unit[unit]
                                      : static_cast<uint32_t>(names.size() - 1);
  }
};

/// The lanes of `units`' scan, with the silences `to_end`.
UnitLanes unit_lanes_of(const PerUnitState& units, const std::vector<SilenceToEnd>& to_end);

struct PageHeading {
  std::string log_path;
  /// The day asked for, or the day a --log file's name gives; empty when
  /// the log has none.
  std::string day_code;
  float threshold_seconds = 0;
  /// A read error ended the scan: the page shows the lines before it.
  bool read_error = false;
  /// The day as an ISO date, 2026-12-21, when it is one; else empty.
  std::string date = "";
  /// With --per-unit, the units' lanes; null for none.
  const UnitLanes* lanes = nullptr;
};

/// Writes the page to `write`, in parts.
void write_timeline_page(const PageHeading& heading, const DayTimeline& timeline,
                         const std::function<void(std::string_view)>& write);

/// Writes the page into the file at `path`, replacing what it held. False
/// when the file cannot be opened or written whole.
bool write_timeline_page_file(const std::string& path, const PageHeading& heading,
                              const DayTimeline& timeline);

/// Log bytes as HTML text that is safe in an element and in a quoted
/// attribute, in ASCII alone: markup characters and quotes as references,
/// bytes 0x80 and above as the characters of windows-1252 (U+FFFD for the
/// five it leaves undefined), control bytes but the tab as the Unicode
/// control pictures.
std::string escape_log_text(std::string_view bytes);

/// The explanation of the drawing's marks: the activity bars, each of
/// `minutes_per_bar`, the silence bands, those across midnight where
/// `across_midnight`, the frame in the strip of the whole day where
/// `with_strip`, and the planned marks where `with_planned`. Every page shows
/// it above its timeline.
std::string timeline_legend(bool across_midnight, uint32_t minutes_per_bar, bool with_strip,
                            bool with_planned = false);

/// The style sheet of every page, in a <style> element.
const char* page_style();

/// Appends a coordinate of a drawing to a tenth of a unit, as "%.1f" writes it.
void append_coordinate(double number, std::string* out);

/// Collects the page and hands it on in large parts.
class PageWriter {
 public:
  explicit PageWriter(const std::function<void(std::string_view)>& write) : write_(write) {
    text_.reserve(kPart + kPart / 4);
  }
  ~PageWriter() { flush(); }

  PageWriter& operator<<(std::string_view text) {
    text_ += text;
    if (text_.size() >= kPart) flush();
    return *this;
  }
  PageWriter& operator<<(uint64_t number) { return *this << std::to_string(number); }
  /// A coordinate, to a tenth of a unit.
  PageWriter& operator<<(double number) {
    append_coordinate(number, &text_);
    if (text_.size() >= kPart) flush();
    return *this;
  }

  void flush() {
    if (text_.empty()) return;
    write_(text_);
    text_.clear();
  }

 private:
  static constexpr size_t kPart = 64 * 1024;
  const std::function<void(std::string_view)>& write_;
  std::string text_;
};

/// The line that ended a silence, as text of a page, with a mark where it
/// was cut.
std::string shown_line(const Silence& silence);

#endif  // GAP_REPORT_PAGE_TIMELINE_PAGE_H_
