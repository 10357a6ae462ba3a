// Copyright 2026 The gap_report authors.

#ifndef GAP_REPORT_TESTS_MEMORY_SOURCE_H_
#define GAP_REPORT_TESTS_MEMORY_SOURCE_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "scan/log_reader.h"

/// A log held in memory. Reads can be made short, and can fail from some
/// offset on, as a disk or a network share might.
class MemorySource : public LogSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}

  /// No read returns more than `size` bytes.
  void limit_reads_to(size_t size) { read_limit_ = size; }
  /// Reads that reach `offset` fail.
  void fail_from(uint64_t offset) { fail_from_ = offset; }
  /// After `reads` more reads the log is cut to `size` bytes, as a file that
  /// shrinks while it is read. A read from beyond the end then fails, as
  /// LogFile's does: the file is shorter than what was read.
  void cut_after(int reads, size_t size) {
    reads_before_cut_ = reads;
    cut_size_ = size;
  }

  int64_t read_at(uint64_t offset, char* buffer, size_t size) override {
    if (reads_before_cut_ >= 0 && reads_before_cut_-- == 0) bytes_.resize(cut_size_);
    size = std::min(size, read_limit_);
    if (offset + size > fail_from_) return -1;
    if (offset > bytes_.size()) return -1;
    if (offset == bytes_.size()) return 0;
    size_t got = std::min<size_t>(size, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, got);
    return static_cast<int64_t>(got);
  }

 private:
  std::string bytes_;
  size_t read_limit_ = std::numeric_limits<size_t>::max();
  uint64_t fail_from_ = std::numeric_limits<uint64_t>::max();
  int reads_before_cut_ = -1;
  size_t cut_size_ = 0;
};

#endif  // GAP_REPORT_TESTS_MEMORY_SOURCE_H_
