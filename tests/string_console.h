// Copyright 2026 The gap_report authors.

#ifndef GAP_REPORT_TESTS_STRING_CONSOLE_H_
#define GAP_REPORT_TESTS_STRING_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/console.h"

/// A console whose answers are a fixed string and whose output is kept.
class StringConsole : public Console {
 public:
  explicit StringConsole(std::string answers) : answers_(std::move(answers)) {}

  void write(std::string_view text) override {
    output_ += text;
    unflushed_ = true;
  }
  void flush() override { unflushed_ = false; }
  bool failed() const override { return writes_fail_; }

  /// From now on, what is written cannot be delivered.
  void fail_writes() { writes_fail_ = true; }
  /// Bytes of the answers read so far.
  size_t answers_read() const { return next_; }

  const std::string& output() const { return output_; }
  /// Reads that came while written text was not yet flushed.
  int reads_before_flush() const { return reads_before_flush_; }
  /// Reads made after the answers had ended.
  int reads_past_end() const { return reads_past_end_; }

 protected:
  int read_byte() override {
    if (unflushed_) ++reads_before_flush_;
    if (next_ == answers_.size()) {
      ++reads_past_end_;
      return EOF;
    }
    return static_cast<unsigned char>(answers_[next_++]);
  }

 private:
  std::string answers_;
  size_t next_ = 0;
  std::string output_;
  bool unflushed_ = false;
  bool writes_fail_ = false;
  int reads_before_flush_ = 0;
  int reads_past_end_ = 0;
};

#endif  // GAP_REPORT_TESTS_STRING_CONSOLE_H_
