// Copyright 2026 The gap_report authors.

#include "platform/followed_source.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool FollowedSource::tail_unchanged() {
  if (tail_size_ == 0) return true;
  char now[kCheckedTail];
  // The offset cannot go below zero, since tail_size_ grows only with bytes that handed_out_
  // counts too.
  const int64_t got = file_->read_at(handed_out_ - tail_size_, now, tail_size_);
  // A short read or a read error counts as a change as well.
  return got == static_cast<int64_t>(tail_size_) && std::memcmp(now, tail_, tail_size_) == 0;
}

const char* FollowedSource::after_last_line_feed(const char* bytes, size_t size) {
  // Eight bytes at a time: a line of gigabytes is searched as fast as it is read.
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kLineFeeds = kOnes * '\n';
  const char* at = bytes + size;
  while (at - bytes >= 8) {
    uint64_t word;
    std::memcpy(&word, at - 8, 8);
    const uint64_t x = word ^ kLineFeeds;
    // A line feed makes its byte of x zero: 0x00 - 0x01 borrows to 0xFF, whose top bit survives
    // the mask. Without a zero byte the result is 0.
    if (((x - kOnes) & ~x & (kOnes << 7)) != 0) break;
    at -= 8;
  }
  for (; at != bytes; --at) {
    if (at[-1] == '\n') return at;
  }
  return nullptr;
}

void FollowedSource::keep_tail(const char* handed, size_t size) {
  if (size >= kCheckedTail) {
    std::memcpy(tail_, handed + size - kCheckedTail, kCheckedTail);
    tail_size_ = kCheckedTail;
    return;
  }
  // With 60 bytes kept and 10 new ones, min(60, 54) keeps 54: the oldest 6 go and the tail is 64
  // again.
  const size_t kept = std::min(tail_size_, kCheckedTail - size);
  std::memmove(tail_, tail_ + tail_size_ - kept, kept);
  std::memcpy(tail_ + kept, handed, size);
  tail_size_ = kept + size;
}

int64_t FollowedSource::read_at(uint64_t offset, char* buffer, size_t size) {
  // A line read again, for the report: it is there already.
  if (offset < handed_out_) {
    return file_->read_at(offset, buffer, std::min<uint64_t>(size, handed_out_ - offset));
  }
  for (;;) {
    if (ending_requested()) {
      end_ = FollowEnd::kStopped;
      return -1;
    }
    if (finishing_) return file_->read_at(offset, buffer, size);
    const int64_t file_size = file_->size();
    if (file_size < 0) return -1;
    // Tested before the tail, whose comparison could fail on a shortened file too and report
    // kRewritten instead.
    if (static_cast<uint64_t>(file_size) < offset) {
      end_ = FollowEnd::kTruncated;
      return 0;
    }
    if (!tail_unchanged()) {
      end_ = FollowEnd::kRewritten;
      return 0;
    }
    if (static_cast<uint64_t>(file_size) > offset) {
      const int64_t got =
          file_->read_at(offset, buffer, std::min<uint64_t>(size, file_size - offset));
      if (got < 0) return -1;
      const char* last = after_last_line_feed(buffer, static_cast<size_t>(got));
      // A full buffer without a line feed must go out as it is: waiting would read the same bytes
      // again for ever. Of "ab\ncd" in a larger buffer, 3 bytes go out and "cd" is read again
      // later.
      if (last != nullptr || static_cast<size_t>(got) == size) {
        const int64_t handed = last != nullptr ? last - buffer : got;
        handed_out_ = offset + static_cast<uint64_t>(handed);
        keep_tail(buffer, static_cast<size_t>(handed));
        return handed;
      }
      // An unfinished line: wait for its line feed.
    }
    const FollowEnd end = listener_->idle();
    if (end == FollowEnd::kNone) continue;
    end_ = end;
    if (end != FollowEnd::kNextDay) return 0;
    // The next pass reads what came since the last look, unfinished line included.
    finishing_ = true;
  }
}
