// Copyright 2026 The gap_report authors.

#include "platform/followed_source.h"

#include <algorithm>
#include <cstring>

int64_t FollowedSource::read_at(uint64_t offset, char* buffer, size_t size) {
  // A line read again, for the report: it is there already.
  if (offset < handed_out_) {
    return file_->read_at(offset, buffer, std::min<uint64_t>(size, handed_out_ - offset));
  }
  for (;;) {
    if (finishing_) return file_->read_at(offset, buffer, size);
    const int64_t file_size = file_->size();
    if (file_size < 0) return -1;
    if (static_cast<uint64_t>(file_size) < offset) {
      end_ = FollowEnd::kTruncated;
      return 0;
    }
    if (static_cast<uint64_t>(file_size) > offset) {
      const int64_t got =
          file_->read_at(offset, buffer, std::min<uint64_t>(size, file_size - offset));
      if (got < 0) return -1;
      const char* last = nullptr;
      for (const char* at = buffer + got; at != buffer && last == nullptr; --at) {
        if (at[-1] == '\n') last = at;
      }
      if (last != nullptr || static_cast<size_t>(got) == size) {
        const int64_t handed = last != nullptr ? last - buffer : got;
        handed_out_ = offset + static_cast<uint64_t>(handed);
        if (last != nullptr) listener_->lines_arrived();
        return handed;
      }
      // An unfinished line: wait for its line feed.
    }
    const FollowEnd end = listener_->idle();
    if (end == FollowEnd::kNone) continue;
    end_ = end;
    if (end != FollowEnd::kNextDay) return 0;
    finishing_ = true;
  }
}
