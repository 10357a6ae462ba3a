// Copyright 2026 The gap_report authors.
//
// A log that comes through a pipe or standard input: it is read once, front
// to back, and what the reader must read again is spooled meanwhile.

#ifndef GAP_REPORT_SCAN_STREAM_SOURCE_H_
#define GAP_REPORT_SCAN_STREAM_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/log_reader.h"

/// Bytes that can be read once only, in order.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  /// Reads up to `size` bytes. Returns the count of bytes read, 0 at the end
  /// and -1 on a read error.
  virtual int64_t read(char* buffer, size_t size) = 0;
};

/// Where a StreamSource keeps bytes that may be read again: a temporary file,
/// so that a line of any length takes no memory.
class Spool {
 public:
  virtual ~Spool() = default;
  /// Adds `size` bytes at the end. False when they could not all be kept.
  virtual bool append(const char* bytes, size_t size) = 0;
  /// Reads up to `size` bytes from `offset` on, as LogSource::read_at.
  virtual int64_t read_at(uint64_t offset, char* buffer, size_t size) = 0;
  /// Lets go of every byte kept.
  virtual void clear() = 0;
};

/// A LogSource over a ByteStream. Reads go on where the last one ended; the
/// bytes from an offset given to keep_from() on are kept in the spool as
/// they pass, and can be read again until forget_kept().
class StreamSource : public LogSource {
 public:
  StreamSource(ByteStream* stream, Spool* spool) : stream_(stream), spool_(spool) {}

  int64_t read_at(uint64_t offset, char* buffer, size_t size) override;
  bool keep_from(uint64_t offset, std::string_view held) override;
  void forget_kept() override;

 private:
  ByteStream* stream_;
  Spool* spool_;
  uint64_t position_ = 0;  ///< How many bytes have been read from the stream.
  bool keeping_ = false;
  uint64_t kept_from_ = 0;  ///< Where the spool's first byte stands in the stream.
  bool spool_failed_ = false;
};

#endif  // GAP_REPORT_SCAN_STREAM_SOURCE_H_
