// Copyright 2026 The gap_report authors.

#include "cli/dialogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "scan/byte_class.h"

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
  // A separator or a NUL would make the path point somewhere else; an answer
  // holds no blank, and neither may an argument.
  const bool any_blank = std::any_of(day_code.begin(), day_code.end(), [](char c) {
    return is_blank(static_cast<unsigned char>(c));
  });
  return !day_code.empty() && day_code.size() <= kMaxDayCode && !any_blank &&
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
    for (; c != EOF && !is_blank(c); c = console->get()) {
      if (day_code.size() <= kMaxDayCode) day_code.push_back(static_cast<char>(c));
    }
    if (c != EOF) console->unget(c);
    accepted = is_acceptable_day_code(day_code);
    if (accepted) return day_code;
    console->write(kDayError);
  }
}

namespace {

/// A decimal number as it is read: its significant digits and a decimal
/// exponent, rounded once, by strtof, at the end.
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  int64_t exponent = 0;
  /// A nonzero digit was dropped past kMaxSignificantDigits.
  bool dropped_nonzero = false;
  bool any_digit = false;

  void take_digit(int c, bool in_fraction) {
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
  }

  /// The number, rounded to single precision.
  float rounded() const {
    if (digits.empty()) return negative ? -0.0f : 0.0f;
    std::string text = negative ? "-" : "";
    text += digits;
    int64_t power = exponent;
    if (dropped_nonzero) {
      // Above the digits kept, by less than one of the last.
      text.push_back('1');
      --power;
    }
    text += "e" + std::to_string(std::clamp(power, -kMaxExponent, kMaxExponent));
    return std::strtof(text.c_str(), nullptr);
  }
};

/// Reads the sign, the whole digits and the fraction into `number`; returns
/// the byte after them.
int read_sign_and_digits(Console* console, DecimalNumber* number) {
  int c = console->get();
  if (c == '+' || c == '-') {
    number->negative = c == '-';
    c = console->get();
  }
  for (; is_digit(c); c = console->get())
    number->take_digit(c, false);
  if (c != '.') return c;
  const int after = console->get();
  if (number->any_digit || is_digit(after)) {
    for (c = after; is_digit(c); c = console->get())
      number->take_digit(c, true);
  } else if (after != EOF) {
    console->unget(after);
  }
  return c;
}

/// Reads an exponent "e-3" whose mark `c` has been read into `number`, and
/// returns the byte after it. "1e" or "1e+" is the number 1 with the rest
/// still to read: the mark itself is returned then.
int read_exponent(Console* console, int c, DecimalNumber* number) {
  const int mark = c;
  const int sign = console->get();
  int first = sign;
  if (sign == '+' || sign == '-') first = console->get();
  if (!is_digit(first)) {
    if (first != EOF) console->unget(first);
    if (first != sign) console->unget(sign);
    return mark;
  }
  int64_t power = 0;
  for (c = first; is_digit(c); c = console->get())
    power = std::min<int64_t>(power * 10 + (c - '0'), kMaxWrittenExponent);
  number->exponent += sign == '-' ? -power : power;
  return c;
}

}  // namespace

bool read_threshold_number(Console* console, float* value) {
  DecimalNumber number;
  int c = read_sign_and_digits(console, &number);
  if (!number.any_digit) {
    if (c != EOF) console->unget(c);
    return false;
  }
  if (c == 'e' || c == 'E') c = read_exponent(console, c, &number);
  if (c != EOF) console->unget(c);
  *value = number.rounded();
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
