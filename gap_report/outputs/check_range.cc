// Copyright 2026 The gap_report authors.

#include "outputs/check_range.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

/// Beyond any silence a check measures (2^52 ms, 142,000 years), and still
/// exact as a double.
constexpr int64_t kLongestMs = int64_t{1} << 52;

/// An end of a range in milliseconds: exact, as a float times 1000 fits a double.
double in_ms(float seconds) {
  return static_cast<double>(seconds) * 1000;
}

/// The whole milliseconds at and around an end, where alerts() may change.
void add_turns(float seconds, std::vector<int64_t>* at) {
  const double ms = in_ms(seconds);
  if (!(std::fabs(ms) < static_cast<double>(kLongestMs))) return;
  const auto below = static_cast<int64_t>(std::floor(ms));
  for (int64_t turn = below - 1; turn <= below + 2; ++turn)
    at->push_back(turn);
}

}  // namespace

bool CheckRange::alerts(int64_t ms) const {
  const auto length = static_cast<double>(ms);
  const bool below = !start_open && length < in_ms(start);
  const bool above = !end_open && length > in_ms(end);
  return inside ? !below && !above : below || above;
}

bool CheckRange::within_alerts_of(const CheckRange& other) const {
  // Both alert on stretches of milliseconds that change only at their ends:
  // each stretch holds one of the milliseconds next to an end.
  std::vector<int64_t> at = {0, kLongestMs};
  for (const CheckRange* range : {this, &other}) {
    if (!range->start_open) add_turns(range->start, &at);
    if (!range->end_open) add_turns(range->end, &at);
  }
  for (int64_t ms : at) {
    if (ms >= 0 && ms <= kLongestMs && alerts(ms) && !other.alerts(ms)) return false;
  }
  return true;
}

std::string CheckRange::text() const {
  std::string text = inside ? "@" : "";
  if (start_open) {
    text += "~:";
  } else if (start != 0 || end_open) {
    text += plain_decimal(start) + ":";
  }
  if (!end_open) text += plain_decimal(end);
  return text;
}

std::string plain_decimal(float seconds) {
  if (!std::isfinite(seconds)) return "0";  // never given: the command line refuses them
  // The fewest significant digits that read back as the same float.
  char digits[40];
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*e", precision, static_cast<double>(seconds));
    if (std::strtof(digits, nullptr) == seconds) break;
  }
  // "-d.ddde+XX" into "-ddd" with the point where the exponent puts it.
  std::string text = digits;
  const size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  const bool negative = text[0] == '-';
  std::string mantissa;
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') mantissa += text[i];
  }
  const int point = exponent + 1;  // digits before the point
  std::string plain;
  if (point <= 0) {
    plain = "0." + std::string(static_cast<size_t>(-point), '0') + mantissa;
  } else if (static_cast<size_t>(point) >= mantissa.size()) {
    plain = mantissa + std::string(static_cast<size_t>(point) - mantissa.size(), '0');
  } else {
    plain = mantissa.substr(0, static_cast<size_t>(point)) + "." +
            mantissa.substr(static_cast<size_t>(point));
  }
  return (negative && plain != "0" ? "-" : "") + plain;
}
