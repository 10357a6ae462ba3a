// Copyright 2026 The gap_report authors.

#include "dialogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "byte_class.h"

namespace {

constexpr char kDayPrompt[] = "Please input the date !! [yymmdd] : ";
constexpr char kDayError[] = "Format Error !\nPlease Input again ! [yymmdd] : ";
constexpr char kThresholdPrompt[] = "Please input the threshold !! [sec] : ";
constexpr char kThresholdError[] = "Format Error !\n Please Input again ! [sec] : ";

constexpr size_t kMaxDayCode = 6;

/// More significant digits than any single-precision rounding can depend on;
/// the ones beyond only tell whether the number lies above the digits kept.
constexpr size_t kMaxSignificantDigits = 200;
/// Decimal exponents beyond this give zero or infinity whatever the digits.
constexpr int64_t kMaxExponent = 100000;
/// Where a written exponent stops counting: beyond any count of digits an
/// answer can hold, so that digits and exponent still add up exactly.
constexpr int64_t kMaxWrittenExponent = int64_t{1} << 50;

/// The first byte of the next answer, or EOF.
int skip_blanks(Console* console) {
  int c;
  do {
    c = console->get();
  } while (c != EOF && is_blank(c));
  return c;
}

/// Reads on to the end of the current answer, leaving the blank after it.
void discard_rest_of_answer(Console* console) {
  int c;
  while ((c = console->get()) != EOF && !is_blank(c)) {
  }
  if (c != EOF) console->unget(c);
}

}  // namespace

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
