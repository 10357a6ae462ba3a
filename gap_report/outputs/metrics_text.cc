// Copyright 2026 The gap_report authors.

#include "outputs/metrics_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "outputs/number_text.h"
#include "outputs/windows_1252.h"

namespace {

/// The length of the UTF-8 character at the start of `text`, or 0 when its
/// first byte starts none: a stray continuation byte, an overlong form, a
/// surrogate, beyond U+10FFFF, or cut short.
size_t utf8_character_length(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80;  // the bounds of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

/// Appends `text` escaped: the backslash and the line feed always, the
/// double quote where `quote` asks.
void append_escaped(std::string_view text, bool quote, std::string* out) {
  while (!text.empty()) {
    const size_t length = utf8_character_length(text);
    if (length == 0) {
      append_utf8(0xFFFD, out);
      text.remove_prefix(1);
      continue;
    }
    const char c = text[0];
    if (c == '\\') {
      *out += "\\\\";
    } else if (c == '\n') {
      *out += "\\n";
    } else if (c == '"' && quote) {
      *out += "\\\"";
    } else {
      out->append(text.data(), length);
    }
    text.remove_prefix(length);
  }
}

}  // namespace

void MetricsText::family(std::string_view name, std::string_view type, std::string_view help) {
  text_ += "# HELP ";
  text_ += name;
  text_ += ' ';
  append_escaped(help, false, &text_);
  text_ += "\n# TYPE ";
  text_ += name;
  text_ += ' ';
  text_ += type;
  text_ += '\n';
}

void MetricsText::append_labels(std::initializer_list<MetricLabel> labels, bool* first) {
  for (const MetricLabel& label : labels) {
    text_ += *first ? '{' : ',';
    *first = false;
    text_ += label.name;
    text_ += "=\"";
    append_escaped(label.value, true, &text_);
    text_ += '"';
  }
}

void MetricsText::sample(std::string_view name, std::initializer_list<MetricLabel> labels,
                         std::string_view value) {
  sample(name, labels, {}, value);
}

void MetricsText::sample(std::string_view name, std::initializer_list<MetricLabel> labels,
                         std::initializer_list<MetricLabel> more, std::string_view value) {
  text_ += name;
  bool first = true;
  append_labels(labels, &first);
  append_labels(more, &first);
  if (!first) text_ += '}';
  text_ += ' ';
  text_ += value;
  text_ += '\n';
}

namespace {

/// The shortest "%g" text of `value` that `reads_back` takes for it.
template <typename Number, typename ReadBack>
std::string shortest_number(Number value, ReadBack reads_back) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char text[32];
  // A whole number as one, without an exponent, where every digit is exact.
  if (value == std::floor(value) && std::fabs(static_cast<double>(value)) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (reads_back(text) == value) break;
  }
  return text;
}

}  // namespace

std::string metric_number(double value) {
  return shortest_number(value, [](const char* text) { return std::strtod(text, nullptr); });
}

std::string metric_number(float value) {
  return shortest_number(value, [](const char* text) { return std::strtof(text, nullptr); });
}

std::string metric_seconds(int64_t ms) {
  // Exact seconds, without the zeros a decimal fraction can do without.
  std::string text = format_decimal(ms, 3);
  while (text.back() == '0')
    text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string escaped_label_value(std::string_view value) {
  std::string text;
  append_escaped(value, true, &text);
  return text;
}
