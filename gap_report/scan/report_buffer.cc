// Copyright 2026 The gap_report authors.

#include "scan/report_buffer.h"

#include <cstring>

// Gathers text in one fixed block and passes it to the sink when the next piece does not fit. A
// sink failure sticks: later blocks are dropped, yet the buffer still empties, so writing can go
// on.
ReportBuffer::ReportBuffer(std::function<bool(std::string_view)> sink, LineEnds line_ends)
    : sink_(std::move(sink)), crlf_(line_ends == LineEnds::kCrLf), buffer_(new char[kCapacity]) {}

void ReportBuffer::hand_on(std::string_view text) {
  if (!failed_ && !sink_(text)) failed_ = true;
}

void ReportBuffer::flush() {
  if (used_ == 0) return;
  hand_on(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void ReportBuffer::drop_unfinished_line() {
  // With "a\nbc" held, `used_` goes from 4 to 2; with no LF held, to 0.
  while (used_ > 0 && buffer_[used_ - 1] != '\n')
    --used_;
}

bool ReportBuffer::write_large(std::string_view text) {
  // Goes first to keep the bytes in order, and leaves room for any piece shorter than kCapacity.
  flush();
  if (text.size() >= kCapacity) {
    hand_on(text);
  } else {
    std::memcpy(buffer_.get(), text.data(), text.size());
    used_ = text.size();
  }
  return !failed_;
}

bool ReportBuffer::write_crlf(std::string_view text) {
  bool written = true;
  while (!text.empty()) {
    const void* lf = std::memchr(text.data(), '\n', text.size());
    // append() stands before `written`, so that an earlier failure does not skip the text that
    // follows.
    if (lf == nullptr) return append(text) && written;
    const size_t before = static_cast<size_t>(static_cast<const char*>(lf) - text.data());
    written = append(text.substr(0, before)) && written;
    written = append("\r\n") && written;
    text.remove_prefix(before + 1);
  }
  return written;
}
