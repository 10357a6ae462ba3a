// Copyright 2026 The gap_report authors.

#include "report_buffer.h"

ReportBuffer::ReportBuffer(std::function<void(std::string_view)> sink)
    : sink_(std::move(sink)), buffer_(new char[kCapacity]) {}

void ReportBuffer::flush() {
  if (used_ == 0) return;
  sink_(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void ReportBuffer::write_large(std::string_view text) {
  flush();
  if (text.size() >= kCapacity) {
    sink_(text);
    return;
  }
  std::memcpy(buffer_.get(), text.data(), text.size());
  used_ = text.size();
}
