// Copyright 2026 The gap_report authors.
//
// The log of a watch as a LogSource: it hands the reader the lines the
// equipment has written so far and, where a plain file would end, waits for
// more instead. The scan reading it goes on for as long as the watch does.

#ifndef GAP_REPORT_PLATFORM_FOLLOWED_SOURCE_H_
#define GAP_REPORT_PLATFORM_FOLLOWED_SOURCE_H_

#include <cstddef>
#include <cstdint>

#include "platform/live_platform.h"
#include "scan/log_reader.h"

/// Why a followed log ends.
enum class FollowEnd {
  kNone,       ///< it has not: wait on
  kStopped,    ///< an ending signal came
  kTruncated,  ///< the file is now shorter than what was read
  kRewritten,  ///< the bytes last read are no longer those in the file
  kReplaced,   ///< its name now names another file
  kRemoved,    ///< its name names no file any more: it is closed, and awaited
  kNextDay,    ///< the next day's log has appeared: the rest of this one is read
};

/// What a FollowedSource tells, and asks, while it follows its file.
class FollowListener {
 public:
  virtual ~FollowListener() = default;
  /// No new line has come: the reader has all there is. Waits a little (at
  /// most 250 ms) and returns kNone, or tells why the log ends.
  virtual FollowEnd idle() = 0;
};

/// Reads a FollowedFile as it grows. A read hands out the bytes written so
/// far up to their last line feed: an unfinished last line is held back
/// until its line feed comes (or, once the next day's log has appeared, as
/// it stands). A line longer than the reader's request is handed out in
/// parts as it comes. Where no new line is there, it asks its listener's
/// idle() until one comes or the log ends. At each look it reads again the
/// last bytes it handed out: a log written anew in place since shows there.
/// An ending signal ends the reading at once, as a read error (kStopped).
class FollowedSource : public LogSource {
 public:
  FollowedSource(FollowedFile* file, FollowListener* listener) : file_(file), listener_(listener) {}

  int64_t read_at(uint64_t offset, char* buffer, size_t size) override;

  /// Why the scan's last read found the end; kNone while the log is followed.
  FollowEnd end() const { return end_; }

 private:
  /// How many of the last bytes handed out are read again at each look.
  static constexpr size_t kCheckedTail = 64;

  /// Whether the last bytes handed out are still those in the file.
  bool tail_unchanged();
  /// Where the last line feed among `size` bytes from `bytes` on ends; null
  /// without one.
  static const char* after_last_line_feed(const char* bytes, size_t size);
  /// Keeps the last bytes of `handed`, which were handed out last.
  void keep_tail(const char* handed, size_t size);

  FollowedFile* file_;
  FollowListener* listener_;
  uint64_t handed_out_ = 0;  ///< The end of the bytes handed to the reader.
  bool finishing_ = false;   ///< The next day's log is there: read this one to its end.
  char tail_[kCheckedTail];  ///< The last bytes handed out, up to `handed_out_`.
  size_t tail_size_ = 0;
  FollowEnd end_ = FollowEnd::kNone;
};

#endif  // GAP_REPORT_PLATFORM_FOLLOWED_SOURCE_H_
