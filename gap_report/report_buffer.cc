// Copyright 2026 The gap_report authors.

#include "report_buffer.h"

// Collects short text in one buffer and passes it to the sink in order; once the sink returns
// false, failed_ stays set and later text is dropped.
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

bool ReportBuffer::write_large(std::string_view text) {
  flush();
  // The flush above keeps the order and leaves the buffer empty, so a text below kCapacity is sure
  // to fit.
  if (text.size() >= kCapacity) {
    hand_on(text);
  } else {
    std::memcpy(buffer_.get(), text.data(), text.size());
    used_ = text.size();
  }
  return !failed_;
}
