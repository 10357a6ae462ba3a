// Copyright 2026 The gap_report authors.
//
// The reader of the equipment's day log: it hands out one line at a time
// through one fixed buffer, whatever the length of the lines, and does the
// work of a text-mode read itself.

#ifndef GAP_REPORT_SCAN_LOG_READER_H_
#define GAP_REPORT_SCAN_LOG_READER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "scan/kernel_types.h"

namespace kernels {
struct Kernel;
}

/// Where a LogReader takes the log's bytes from.
class LogSource {
 public:
  virtual ~LogSource() = default;
  /// Reads up to `size` bytes from `offset` on. Returns the count of bytes read,
  /// 0 at the end of the log and -1 on a read error.
  virtual int64_t read_at(uint64_t offset, char* buffer, size_t size) = 0;
  /// Tells that the bytes from `offset` on may be read again, until
  /// forget_kept() or the next keep_from(); `held` holds those of them that
  /// have been read, up to the last one. False when they cannot be kept. A
  /// source that can read any offset again has nothing to do.
  virtual bool keep_from(uint64_t offset, std::string_view held) {
    (void)offset;
    (void)held;
    return true;
  }
  /// No byte read so far will be read again.
  virtual void forget_kept() {}
};

/// One line of the log: its bytes up to and including the line feed, or up to
/// the end of the file for a last line without one. A carriage return right
/// before the line feed is not part of it.
struct Piece {
  /// The line when `whole`; otherwise the part of it read last.
  std::string_view text;
  /// Where the line starts in the file.
  uint64_t offset = 0;
  /// The line's length in the file, carriage return included. Known for good
  /// once the line has been read to its end.
  uint64_t size = 0;
  /// The line fits in the reader's buffer and `text` holds all of it.
  bool whole = false;
  /// The line has been read to its end.
  bool ended = false;
  /// The line ends in a carriage return and line feed.
  bool ends_in_crlf = false;
  /// Bit i set for each blank among the 64 bytes from the start of `text` on,
  /// when whole. Bits past the line tell of the bytes that follow it.
  uint64_t blanks = 0;
};

/// How many bytes from the start of a whole piece's text may be loaded, even
/// past its end.
inline constexpr size_t kPieceReach = 80;

/// Reads a log file line by line through one fixed buffer, whatever the
/// length of its lines. It does the work of a text-mode read itself, the same
/// on every platform: a carriage return right before a line feed is dropped,
/// and a Ctrl-Z byte ends the file.
class LogReader {
 public:
  static constexpr size_t kDefaultBufferSize = 1024 * 1024;

  /// Reads through `kernel` (kernels.h); the active one when null.
  explicit LogReader(LogSource* source, size_t buffer_size = kDefaultBufferSize,
                     const kernels::Kernel* kernel = nullptr);

  // The steps of reading the next line, which the scan's loop joins
  // (scan/kernels/scan_loop_generic.h): the next line, or false at the end of the file or
  // on a read error.

  /// The bytes read but not yet handed out, from the start of the next line
  /// on; 64 zeros follow them, so that a look at 64 bytes from any line on
  /// finds no line feed that was not read.
  const unsigned char* unread() const {
    return reinterpret_cast<const unsigned char*>(buffer_.data() + begin_);
  }
  size_t unread_size() const { return end_ - begin_; }

  /// Hands out the next `size` unread bytes, which end in a line feed or the
  /// file, as a whole line; `blanks` are those among the 64 bytes from its
  /// start on.
  void hand_out_line(Piece* piece, size_t size, uint64_t blanks) {
    char* line = buffer_.data() + begin_;
    piece->offset = buffer_offset_ + begin_;
    piece->size = size;
    piece->whole = true;
    piece->ended = true;
    piece->ends_in_crlf = size >= 2 && line[size - 2] == '\r' && line[size - 1] == '\n';
    begin_ += size;
    if (piece->ends_in_crlf) {
      // Drop the carriage return where it stands: the line feed moves onto it.
      line[size - 2] = '\n';
      --size;
    }
    piece->text = std::string_view(line, size);
    piece->blanks = blanks;
  }

  /// The next line when the unread bytes hold no line feed: reads more of the
  /// file.
  bool next_after_refill(Piece* piece);

  /// Replaces `piece->text` with the next part of a line that is not whole.
  /// Returns false once the line has ended.
  bool read_more(Piece* piece);

  /// Reads a line that is not whole to its end.
  void skip_rest(Piece* piece);

  /// Hands the text of a line to `write`, in one or more parts. A line that is
  /// not whole is read again from the file. Returns false on a read error.
  bool copy(const Piece& piece, const std::function<void(std::string_view)>& write);

  /// A read error has ended the reading.
  bool failed() const { return failed_; }

  /// The kernel it reads through.
  const kernels::Kernel& kernel() const { return *kernel_; }

 private:
  /// Zeros the 64 bytes after `end_`: a look at 64 bytes from any line on
  /// then finds no line feed that was not read.
  void clear_past_end();
  /// Reads more of the file into the free end of the buffer.
  void fill();
  /// The first `byte` among `size` bytes from `at` on, or null.
  const char* find(const char* at, size_t size, char byte) const;

  /// Room past the buffer's end, so that a parser may load whole words
  /// beyond the last line.
  static constexpr size_t kSlack = kPieceReach;
  static_assert(kSlack >= 64, "room for the zeros after the data");

  LogSource* source_;
  const kernels::Kernel* kernel_;
  size_t capacity_;  ///< How much of the buffer holds data.
  std::vector<char> buffer_;
  size_t begin_ = 0;            ///< First byte not yet handed out.
  size_t end_ = 0;              ///< End of the bytes read into the buffer.
  uint64_t buffer_offset_ = 0;  ///< Where `buffer_[0]` stands in the file.
  bool at_end_ = false;
  bool failed_ = false;
  bool keeping_ = false;  ///< The source keeps the current long line.
  char last_byte_ = 0;    ///< The byte before the current part of a long line.
};

#endif  // GAP_REPORT_SCAN_LOG_READER_H_
