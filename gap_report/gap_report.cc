// Copyright 2026 The gap_report authors.

#include "gap_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "log_format.h"
#include "platform.h"

namespace {

constexpr char kDayPrompt[] = "Please input the date !! [yymmdd] : ";
constexpr char kDayError[] = "Format Error !\nPlease Input again ! [yymmdd] : ";
constexpr char kThresholdPrompt[] = "Please input the threshold !! [sec] : ";
constexpr char kThresholdError[] = "Format Error !\n Please Input again ! [sec] : ";
constexpr char kCannotOpen[] = "Can not open the file !!\n";
constexpr char kCannotRead[] = "Can not read the file !!\n";
constexpr char kCannotWrite[] = "Can not write the report !!\n";

constexpr size_t kMaxDayCode = 6;

/// More significant digits than any single-precision rounding can depend on;
/// the ones beyond only tell whether the number lies above the digits kept.
constexpr size_t kMaxSignificantDigits = 200;
/// Decimal exponents beyond this give zero or infinity whatever the digits.
constexpr int64_t kMaxExponent = 100000;
/// Where a written exponent stops counting: beyond any count of digits an
/// answer can hold, so that digits and exponent still add up exactly.
constexpr int64_t kMaxWrittenExponent = int64_t{1} << 50;

bool is_blank(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

/// The first byte of the next answer, or EOF.
int skip_blanks(Console* console) {
  int c;
  do {
    c = console->get();
  } while (c != EOF && is_blank(c));
  return c;
}

/// The largest gap in whole milliseconds that is not above `threshold_ms`: a
/// gap is reported when it is above this.
int64_t largest_quiet_gap_ms(double threshold_ms) {
  if (!(threshold_ms < 2147483647.0)) return INT32_MAX;  // NaN too: no gap is above
  if (threshold_ms < -2147483649.0) return int64_t{INT32_MIN} - 1;
  return static_cast<int64_t>(std::floor(threshold_ms));
}

/// Reads on to the end of the current answer, leaving the blank after it.
void discard_rest_of_answer(Console* console) {
  int c;
  while ((c = console->get()) != EOF && !is_blank(c)) {
  }
  if (c != EOF) console->unget(c);
}

}  // namespace

int Console::get() {
  if (pending_.empty()) return read_byte();
  unsigned char c = static_cast<unsigned char>(pending_.back());
  pending_.pop_back();
  return c;
}

void StdioConsole::write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) failed_ = true;
}

void StdioConsole::flush() {
  if (std::fflush(stdout) != 0) failed_ = true;
}

bool StdioConsole::failed() const {
  return failed_ || std::ferror(stdout);
}

int StdioConsole::read_byte() {
  return std::getc(stdin);
}

bool is_acceptable_day_code(std::string_view day_code) {
  // A separator or a NUL would make the path point somewhere else.
  return day_code.size() <= kMaxDayCode &&
         day_code.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::optional<std::string> ask_day_code(Console* console) {
  console->write(kDayPrompt);
  std::string day_code;  // the answer last taken; empty before any
  bool accepted = true;
  for (;;) {
    console->flush();
    if (console->failed()) return std::nullopt;
    int c = skip_blanks(console);
    if (c == EOF) {
      if (accepted) return day_code;
      return std::nullopt;
    }
    // An answer of any length is refused whole once it is too long, so only
    // one byte beyond the limit is kept.
    day_code.clear();
    size_t length = 0;
    for (; c != EOF && !is_blank(c); c = console->get(), ++length) {
      if (day_code.size() <= kMaxDayCode) day_code.push_back(static_cast<char>(c));
    }
    if (c != EOF) console->unget(c);
    accepted = length <= kMaxDayCode && is_acceptable_day_code(day_code);
    if (accepted) return day_code;
    console->write(kDayError);
  }
}

bool read_threshold_number(Console* console, float* value) {
  // The number is gathered as its significant digits and a decimal exponent,
  // and rounded once, by strtof, from that.
  std::string digits;
  int64_t exponent = 0;
  bool dropped_nonzero = false;
  bool any_digit = false;
  auto take_digit = [&](int c, bool in_fraction) {
    any_digit = true;
    if (digits.empty() && c == '0') {
      if (in_fraction) --exponent;
    } else if (digits.size() < kMaxSignificantDigits) {
      digits.push_back(static_cast<char>(c));
      if (in_fraction) --exponent;
    } else {
      dropped_nonzero |= c != '0';
      if (!in_fraction) ++exponent;
    }
  };

  bool negative = false;
  int c = console->get();
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = console->get();
  }
  for (; is_digit(c); c = console->get())
    take_digit(c, false);
  if (c == '.') {
    int after = console->get();
    if (any_digit || is_digit(after)) {
      for (c = after; is_digit(c); c = console->get())
        take_digit(c, true);
    } else {
      if (after != EOF) console->unget(after);
    }
  }
  if (!any_digit) {
    if (c != EOF) console->unget(c);
    return false;
  }
  if (c == 'e' || c == 'E') {
    int mark = c;
    int sign = console->get();
    int first = sign;
    if (sign == '+' || sign == '-') first = console->get();
    if (is_digit(first)) {
      int64_t power = 0;
      for (c = first; is_digit(c); c = console->get())
        power = std::min<int64_t>(power * 10 + (c - '0'), kMaxWrittenExponent);
      exponent += sign == '-' ? -power : power;
    } else {
      // "1e" or "1e+" is the number 1 with the rest still to read.
      if (first != EOF) console->unget(first);
      if (first != sign) console->unget(sign);
      c = mark;
    }
  }
  if (c != EOF) console->unget(c);

  if (digits.empty()) {
    *value = negative ? -0.0f : 0.0f;
    return true;
  }
  std::string text = negative ? "-" : "";
  text += digits;
  if (dropped_nonzero) {
    text.push_back('1');
    --exponent;
  }
  exponent = std::clamp(exponent, -kMaxExponent, kMaxExponent);
  text += "e" + std::to_string(exponent);
  *value = std::strtof(text.c_str(), nullptr);
  return true;
}

std::optional<float> ask_threshold(Console* console) {
  console->write(kThresholdPrompt);
  float threshold_seconds = 1.0f;
  for (;;) {
    console->flush();
    if (console->failed()) return std::nullopt;
    int c = skip_blanks(console);
    if (c == EOF) {
      if (threshold_seconds < 0) return std::nullopt;
      return threshold_seconds;
    }
    console->unget(c);
    float value;
    if (read_threshold_number(console, &value)) {
      threshold_seconds = value;
      if (!(threshold_seconds < 0)) return threshold_seconds;
    } else {
      discard_rest_of_answer(console);
    }
    console->write(kThresholdError);
  }
}

std::string build_log_path(const std::string& day_code) {
  return "./Log/Log[" + day_code + "]/EQP_LOG" + day_code + ".log";
}

ReportBuffer::ReportBuffer(std::function<bool(std::string_view)> sink)
    : sink_(std::move(sink)), buffer_(new char[kCapacity]) {}

void ReportBuffer::hand_on(std::string_view text) {
  if (!failed_ && !sink_(text)) failed_ = true;
}

void ReportBuffer::flush() {
  if (used_ == 0) return;
  hand_on(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void ReportBuffer::write_large(std::string_view text) {
  flush();
  if (text.size() >= kCapacity) {
    hand_on(text);
    return;
  }
  std::memcpy(buffer_.get(), text.data(), text.size());
  used_ = text.size();
}

// Not inlined into run_gap_report: there the compiler allots the scan loop's
// registers worse (about 20% more instructions a line at threshold 0).
__attribute__((noinline)) bool scan_log(LogReader* log, float threshold_seconds,
                                        ReportBuffer* report) {
  // Exact: a float times 1000 always fits a double.
  const double threshold_ms = static_cast<double>(threshold_seconds) * 1000.0;
  const int64_t quiet_ms = largest_quiet_gap_ms(threshold_ms);
  const auto write = [report](std::string_view text) { report->write(text); };
  CarriedEntry entry;
  int32_t previous_stamp_ms = 0;  // 0: no line before
  Piece piece;
  while (read_piece(log, &piece)) {
    parse_piece(log, &piece, &entry);
    if (log->failed()) break;
    int32_t stamp_ms = compute_stamp(entry);
    int32_t gap_ms = static_cast<int32_t>(static_cast<uint32_t>(stamp_ms) -
                                          static_cast<uint32_t>(previous_stamp_ms));
    if (gap_ms > quiet_ms && previous_stamp_ms != 0 && !entry.tail_word_2_is("START")) {
      if (piece.whole) {
        static_assert(kPieceReach >= ReportBuffer::kShortMove, "a whole line may be moved");
        report->write_loadable(piece.text);
      } else if (!log->copy(piece, write)) {
        break;
      }
      if (report->failed()) break;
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
