// Copyright 2026 The gap_report authors.

#include "cli/argument_values.h"

#include <cmath>
#include <cstdio>

#include "cli/console.h"
#include "cli/dialogue.h"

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
    if (next_ == text_.size()) return EOF;
    return static_cast<unsigned char>(text_[next_++]);
  }

 private:
  std::string_view text_;
  size_t next_ = 0;
};

}  // namespace

bool read_threshold(std::string_view text, float* seconds) {
  ArgumentConsole console(text);
  float value;
  if (!read_threshold_number(&console, &value) || console.get() != EOF) return false;
  if (value < 0 || !std::isfinite(value)) return false;
  *seconds = value;
  return true;
}

std::string quoted(std::string_view text) {
  constexpr size_t kEchoedBytes = 60;
  if (text.size() <= kEchoedBytes) return "'" + std::string(text) + "'";
  size_t cut = kEchoedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return "'" + std::string(text.substr(0, cut)) + "\xE2\x80\xA6'";
}

std::string threshold_refusal(std::string_view what, std::string_view text) {
  return std::string(what) + " " + quoted(text) + " is refused: " + std::string(kThresholdAllowed);
}
