// Copyright 2026 The gap_report authors.
//
// Fuzzes the operator's answers: the input is what comes in on standard
// input, answered first to the day prompt and then, once a day is accepted,
// to the threshold prompt, as the program does.
//
// Checked: the dialogue ends, reading past the end of the answers only a few
// times; each read finds the prompt already flushed; the output is the day
// prompt, one error per refused day, then the threshold prompt and its errors;
// the day code is the first acceptable answer, 6 bytes at most and free of
// '/', '\\', ':' and NUL; an accepted threshold is neither negative nor NaN,
// and is the value strtof gives when the answer is a plain decimal number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.h"
#include "cli/dialogue.h"
#include "fuzz_check.h"

const char kFuzzTargetName[] = "dialogue_fuzzer";

namespace {

constexpr std::string_view kDayPrompt = "Please input the date !! [yymmdd] : ";
constexpr std::string_view kDayError = "Format Error !\nPlease Input again ! [yymmdd] : ";
constexpr std::string_view kThresholdPrompt = "Please input the threshold !! [sec] : ";
constexpr std::string_view kThresholdError = "Format Error !\n Please Input again ! [sec] : ";

/// Reads past the end of the answers allowed in one dialogue. Each prompt may
/// meet the end a few times on its way out (three times in all at most, as
/// the dialogue reads now); a dialogue stuck at the end would go far beyond.
constexpr int kMaxReadsAtEnd = 8;

bool is_blank(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The answers from memory; the output is collected and its flushes noted.
class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(std::string_view input) : input_(input) {}

  void write(std::string_view text) override {
    ++writes_;
    // Every write answers a read or ends a prompt; far more of them than
    // bytes of input means a loop that no longer reads.
    check(writes_ <= 2 * input_.size() + 16, "writes without end");
    output_ += text;
  }
  void flush() override { flushed_ = output_.size(); }

  const std::string& output() const { return output_; }

 protected:
  int read_byte() override {
    check(flushed_ == output_.size(), "waiting for an answer before the prompt is flushed");
    if (at_ == input_.size()) {
      check(++reads_at_end_ <= kMaxReadsAtEnd, "reads on and on past the end of the answers");
      return EOF;
    }
    return static_cast<unsigned char>(input_[at_++]);
  }

 private:
  std::string_view input_;
  size_t at_ = 0;
  int reads_at_end_ = 0;
  size_t writes_ = 0;
  std::string output_;
  size_t flushed_ = 0;
};

/// The answers: runs of bytes between blanks.
std::vector<std::string_view> split_answers(std::string_view input) {
  std::vector<std::string_view> answers;
  size_t i = 0;
  while (i < input.size()) {
    while (i < input.size() && is_blank(input[i]))
      ++i;
    size_t start = i;
    while (i < input.size() && !is_blank(input[i]))
      ++i;
    if (i > start) answers.push_back(input.substr(start, i - start));
  }
  return answers;
}

bool acceptable_day(std::string_view answer) {
  if (answer.size() > 6) return false;
  for (char c : answer) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

/// A decimal number and nothing else: [+-] digits [. digits] [e [+-] digits],
/// with a digit before or after the point.
bool is_plain_number(std::string_view s) {
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
      ++i;
    return i - start;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == s.size();
}

/// Takes `text` off the front of `output` if it is there.
bool take(std::string_view* output, std::string_view text) {
  if (output->substr(0, text.size()) != text) return false;
  output->remove_prefix(text.size());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  MemoryConsole console(input);

  std::optional<std::string> day_code = ask_day_code(&console);
  std::optional<float> threshold;
  if (day_code) threshold = ask_threshold(&console);

  // The day: the first acceptable answer; the empty code when there is no
  // answer at all; none when every answer is refused.
  std::vector<std::string_view> answers = split_answers(input);
  size_t refused_days = 0;
  while (refused_days < answers.size() && !acceptable_day(answers[refused_days]))
    ++refused_days;
  if (answers.empty()) {
    check(day_code && day_code->empty(), "no answer, yet no empty day code");
  } else if (refused_days == answers.size()) {
    check(!day_code, "a refused day code was taken");
  } else {
    check(day_code.has_value(), "an acceptable day code was refused");
    check(*day_code == answers[refused_days], "the day code is not the first acceptable answer");
  }
  if (day_code) {
    check(day_code->size() <= 6, "the day code is longer than 6 bytes");
    check(day_code->find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos,
          "the day code holds a path separator or NUL");
  }

  if (threshold) {
    check(!std::isnan(*threshold), "the threshold is NaN");
    check(!(*threshold < 0), "the threshold is negative");
  }
  // A plain number right after the day is read whole; strtof rounds it the
  // same way.
  if (day_code && refused_days + 1 < answers.size() && is_plain_number(answers[refused_days + 1])) {
    std::string answer(answers[refused_days + 1]);
    float value = std::strtof(answer.c_str(), nullptr);
    if (!(value < 0)) {
      check(threshold.has_value(), "a plain threshold was refused");
      check(std::memcmp(&*threshold, &value, sizeof value) == 0,
            "the threshold differs from strtof's");
    }
  }

  std::string_view output = console.output();
  check(take(&output, kDayPrompt), "the output does not start with the day prompt");
  size_t day_errors = 0;
  while (take(&output, kDayError))
    ++day_errors;
  check(day_errors == refused_days, "not one error for each refused day code");
  if (day_code) {
    check(take(&output, kThresholdPrompt), "no threshold prompt after the day");
    while (take(&output, kThresholdError)) {
    }
  }
  check(output.empty(), "the output holds text other than the prompts and errors");
  return 0;
}
