// Copyright 2026 The gap_report authors.

#include "scan/stream_source.h"

#include <algorithm>

// Gives access by offset to a stream that only moves forward: a read at `position_` advances it,
// and an earlier one is served from the spool, which fills once keep_from() succeeds.
int64_t StreamSource::read_at(uint64_t offset, char* buffer, size_t size) {
  if (offset == position_) {
    int64_t got = stream_->read(buffer, size);
    if (got <= 0) return got;
    if (keeping_ && !spool_->append(buffer, static_cast<size_t>(got))) {
      spool_failed_ = true;
      return -1;
    }
    position_ += static_cast<uint64_t>(got);
    return got;
  }
  // Behind the stream: only what is kept can be read again.
  if (!keeping_ || spool_failed_ || offset < kept_from_ || offset > position_) return -1;
  // At position 100, 50 bytes asked for at offset 80 become 20.
  size = static_cast<size_t>(std::min<uint64_t>(size, position_ - offset));
  return spool_->read_at(offset - kept_from_, buffer, size);
}

bool StreamSource::keep_from(uint64_t offset, std::string_view held) {
  forget_kept();
  // `held` must end where the stream stands, so that later reads follow it in the spool without a
  // gap and `offset - kept_from_` finds each byte.
  if (offset + held.size() != position_) return false;  // not what was read last
  keeping_ = true;
  kept_from_ = offset;
  if (!spool_->append(held.data(), held.size())) {
    spool_failed_ = true;
    return false;
  }
  return true;
}

void StreamSource::forget_kept() {
  if (!keeping_) return;
  spool_->clear();
  keeping_ = false;
  // The failure went with the dropped bytes; the next keep_from() starts afresh.
  spool_failed_ = false;
}
