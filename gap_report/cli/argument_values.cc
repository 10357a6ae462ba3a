// Copyright 2026 The gap_report authors.

#include "cli/argument_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/console.h"
#include "cli/dialogue.h"
#include "scan/milliseconds.h"

namespace {

/// The answers of a dialogue read from one argument, so that a threshold is
/// read exactly as the dialogue reads it.
class ArgumentConsole : public Console {
 public:
  explicit ArgumentConsole(std::string_view text) : text_(text) {}
  void write(std::string_view) override {}
  void flush() override {}

 protected:
  int read_byte() override {
    // next_ stays at the end, so every later call answers EOF as well.
    if (next_ == text_.size()) return EOF;
    // The cast keeps a byte 0xFF at 255, which cannot be mistaken for EOF.
    return static_cast<unsigned char>(text_[next_++]);
  }

 private:
  std::string_view text_;
  size_t next_ = 0;
};

/// Reads the whole of `text` as the dialogue reads a threshold, of either
/// sign and perhaps not finite.
bool read_number(std::string_view text, float* value) {
  ArgumentConsole console(text);
  // The reader puts back the byte it stopped at, so EOF here proves that the whole text was the
  // number: "30x" leaves 'x' and is refused, and so is "1e", whose mark is put back.
  return read_threshold_number(&console, value) && console.get() == EOF;
}

constexpr std::string_view kRangeForms =
    "a RANGE of seconds is 30 (alert above 30), 30: (below 30), ~:30 (above 30), 10:30 "
    "(outside 10 to 30) or @10:30 (inside)";

}  // namespace

bool read_threshold(std::string_view text, float* seconds) {
  float value;
  // "-0" passes, since negative zero is not below 0. A refusal leaves `*seconds` as it was.
  if (!read_number(text, &value) || value < 0 || !std::isfinite(value)) return false;
  *seconds = value;
  return true;
}

bool read_shift_starts(std::string_view text, std::vector<int32_t>* starts) {
  std::vector<int32_t> read;
  while (true) {
    // Without a comma, find() gives npos and substr() takes all that is left.
    const std::string_view start = text.substr(0, text.find(','));
    const auto digit = [&](size_t at) {
      return start[at] >= '0' && start[at] <= '9' ? start[at] - '0' : -1;
    };
    // The size must be checked before digit() indexes into `start`. It also refuses an empty item,
    // such as the one after the comma that ends "06:00,".
    if (start.size() != 5 || start[2] != ':') return false;
    const int digits[] = {digit(0), digit(1), digit(3), digit(4)};
    if (*std::min_element(std::begin(digits), std::end(digits)) < 0) return false;
    const int hours = digits[0] * 10 + digits[1];
    const int minutes = digits[2] * 10 + digits[3];
    if (hours > 23 || minutes > 59) return false;
    const int32_t start_ms = hours * kMsPerHour + minutes * kMsPerMinute;
    // Strictly rising, so a start given twice is refused as well as one out of order.
    if (!read.empty() && start_ms <= read.back()) return false;
    read.push_back(start_ms);
    // Only the last start has no comma after it and so fills the rest of the text.
    if (start.size() == text.size()) break;
    text.remove_prefix(start.size() + 1);
  }
  *starts = std::move(read);
  return true;
}

bool read_range(std::string_view text, CheckRange* range, std::string* why) {
  CheckRange read;
  if (!text.empty() && text[0] == '@') {
    read.inside = true;
    text.remove_prefix(1);
  }
  const size_t colon = text.find(':');
  std::string_view end = text;
  if (colon != std::string_view::npos) {
    const std::string_view start = text.substr(0, colon);
    end = text.substr(colon + 1);
    if (start == "~") {
      read.start_open = true;
    } else if (!read_number(start, &read.start)) {
      *why = start.empty() ? "its start is missing before ':'" : "its start is no number";
      return false;
    }
    // Reached only with a colon: "10:" has an open end, while "" and "@" go on to read_number()
    // and are refused as empty.
    read.end_open = end.empty();
  }
  if (!read.end_open && !read_number(end, &read.end)) {
    *why = end.empty() ? "it is empty" : "its end is no number";
    return false;
  }
  // An open side is skipped, as no number was read for it.
  if ((!read.start_open && !std::isfinite(read.start)) ||
      (!read.end_open && !std::isfinite(read.end))) {
    *why = "it holds a number that is not finite in single precision (beyond 3.4e38)";
    return false;
  }
  // Equal bounds pass, so "10:10" is a range.
  if (!read.start_open && !read.end_open && read.start > read.end) {
    *why = "its start comes after its end";
    return false;
  }
  *range = read;
  return true;
}

std::string range_refusal(std::string_view option, std::string_view text, std::string_view why) {
  return std::string(option) + " " + quoted(text) + " is refused: " + std::string(why) + "; " +
         std::string(kRangeForms);
}

std::string quoted(std::string_view text) {
  constexpr size_t kEchoedBytes = 60;
  if (text.size() <= kEchoedBytes) return "'" + std::string(text) + "'";
  size_t cut = kEchoedBytes;
  // text[cut] is the first byte left out. While it continues a UTF-8 character the cut moves back:
  // a two-byte character at 59 and 60 moves it from 60 to 59, dropping the character whole.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(text.substr(0, cut)) + "\xE2\x80\xA6'";
}

std::string threshold_refusal(std::string_view what, std::string_view text) {
  float value;
  // Reads the text again to tell a number too large, like "1e99", from text that is no number;
  // `value` is looked at only after a successful read.
  if (read_number(text, &value) && !std::isfinite(value)) {
    return std::string(what) + " " + quoted(text) +
           " is refused: it is not finite in single precision (beyond 3.4e38); " +
           std::string(kThresholdAllowed);
  }
  return std::string(what) + " " + quoted(text) + " is refused: " + std::string(kThresholdAllowed);
}
